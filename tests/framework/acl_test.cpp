/*
 * Tests the glob patterns used in grants and how find_grant weighs allowed and denied entries.
 */
#include <gtest/gtest.h>

#include "framework/acl.h"

namespace orvo::framework {
namespace {

TEST(GlobPattern, StarMatchesAnyRunAndCaseCounts) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  const Case cases[] = {
      {"editor", "editor", true}, {"editor", "editor2", false}, {"editor", "Editor", false},
      {"https://*", "https://a/b?c", true}, {"https://*", "https://", true}, {"https://*", "http://a", false},
      {"*", "", true}, {"a*b*c", "aXXbYYc", true}, {"a*b*c", "aXXbYY", false}, {"*.png", "x.png.png", true},
  };
  for (const Case& c : cases) EXPECT_EQ(GlobPattern(c.pattern).matches(c.text), c.matches) << c.pattern << " " << c.text;
}

// A denied entry beats a grant for the same name even when the grant's pattern is "*"; a grant for
// one label gives others nothing, and a remote page is refused even with a matching label.
TEST(FindGrant, DeniedWinsAndRemotePagesGetNothing) {
  CommandPermissions permissions;
  permissions.allowed["plugin:window|close"] = {Grant{true, {GlobPattern("overlay")}, {}}};
  permissions.allowed["plugin:app|version"] = {Grant{true, {GlobPattern("*")}, {}}};
  permissions.denied.insert("plugin:app|version");
  EXPECT_TRUE(find_grant(permissions, "plugin:window|close", Caller{"overlay", "overlay", true}));
  EXPECT_FALSE(find_grant(permissions, "plugin:window|close", Caller{"overlay", "overlay", false}));
  EXPECT_FALSE(find_grant(permissions, "plugin:window|close", Caller{"editor", "editor", true}));
  EXPECT_FALSE(find_grant(permissions, "plugin:app|version", Caller{"overlay", "overlay", true}));
}

}  // namespace
}  // namespace orvo::framework
