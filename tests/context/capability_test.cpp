/*
 * Checks the permission set given to the app's pages: exactly which operation names are granted,
 * to which windows and only for local pages, which operations the pages use, which neighbouring
 * names are refused, and which URLs the opener accepts and with what rejection text. Grants are
 * looked up with find_grant against a Caller built from a label given twice and a local-page flag.
 */
#include <gtest/gtest.h>

#include <set>

#include "context/capability.h"
#include "framework/plugins/opener_plugin.h"

namespace orvo::context {
namespace {

using framework::Caller;
using framework::find_grant;

// Every granted name, one by one, must be allowed for each of the three windows when local and
// refused when remote; the set comparison proves the 99 names hold no duplicates. A window called
// settings, or a known label in other case, gets nothing.
TEST(Capability, GrantsNinetyNineOperationsToTheThreeWindowsLocalPagesOnly) {
  const auto permissions = page_capability();
  const auto names = granted_operations();
  EXPECT_EQ(names.size(), 99u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 99u);
  for (const std::string& name : names) {
    for (const char* label : {"editor", "main", "overlay"}) {
      EXPECT_TRUE(find_grant(permissions, name, Caller{label, label, true})) << name << " from " << label;
      EXPECT_FALSE(find_grant(permissions, name, Caller{label, label, false})) << name << " from a remote page";
    }
    EXPECT_FALSE(find_grant(permissions, name, Caller{"settings", "settings", true})) << name;
    EXPECT_FALSE(find_grant(permissions, name, Caller{"Editor", "Editor", true})) << name;
  }
}

TEST(Capability, TheSevenOperationsThePagesUseAreGranted) {
  const auto permissions = page_capability();
  for (const char* name : {"plugin:event|listen", "plugin:event|unlisten", "plugin:app|version",
                           "plugin:clipboard-manager|write_text", "plugin:clipboard-manager|write_image",
                           "plugin:opener|open_url", "plugin:window|close"}) {
    EXPECT_TRUE(find_grant(permissions, name, Caller{"overlay", "overlay", true})) << name;
  }
}

// Names are compared exactly: a trailing space, a capitalised plugin name or a missing "plugin:"
// prefix is refused, as are sibling operations the grant leaves out.
TEST(Capability, RefusesWhatTheDefaultSetsLeaveOut) {
  const auto permissions = page_capability();
  for (const char* name :
       {"plugin:window|show", "plugin:window|hide", "plugin:window|set_focus", "plugin:window|set_position",
        "plugin:window|set_size", "plugin:window|create", "plugin:webview|create_webview",
        "plugin:clipboard-manager|clear", "plugin:clipboard-manager|write_html", "plugin:opener|open_path",
        "plugin:global-shortcut|register", "plugin:global-shortcut|unregister_all", "plugin:window|close ",
        "plugin:Window|close", "window|close"}) {
    EXPECT_FALSE(find_grant(permissions, name, Caller{"editor", "editor", true})) << name;
  }
  // The refusal text names the command as it was asked for.
  EXPECT_EQ(framework::not_allowed_by_acl("plugin:window|show"), "Command plugin:window|show not allowed by ACL");
}

// Schemes are matched case-sensitively from the first character, so uppercase HTTPS or a leading
// space is refused, while a query or fragment after an allowed prefix is accepted. The rejection
// text repeats the URL unchanged, the empty one included.
TEST(OpenerScope, AllowsWebMailAndPhoneAddressesOnly) {
  const auto permissions = page_capability();
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://claude.ai/new?q=a%20b#x", true}, {"http://localhost:5173/", true}, {"mailto:someone@example.com", true},
      {"tel:+15551234", true}, {"file:///etc/passwd", false}, {"HTTPS://claude.ai/", false},
      {"javascript:alert(1)", false}, {"ftp://example.com/", false}, {" https://claude.ai/", false}, {"", false}};
  for (const Case& c : cases) {
    auto checked = framework::check_url_scope(permissions, c.url);
    EXPECT_EQ(checked.has_value(), c.allowed) << c.url;
    if (!c.allowed) {
      EXPECT_EQ(checked.error(), std::string("Not allowed to open url ") + c.url);
    }
  }
}

}  // namespace
}  // namespace orvo::context
