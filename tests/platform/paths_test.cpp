#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/environment_variable.h"

namespace orvo::platform {
namespace {

void set_or_unset(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

TEST(Paths, RoamingDataFolderOrUnknownPath) {
  testing::EnvironmentVariable saved_home("HOME"), saved_config("XDG_CONFIG_HOME");
  const struct {
    const char* name;
    std::optional<std::string> home, config_home;
    Result<std::filesystem::path> expected;
  } cases[] = {
      {"config home", "/home/u", "/cfg", std::filesystem::path("/cfg")},
      {"relative config home is not one", "/home/u", "cfg", std::filesystem::path("/home/u/.config")},
      {"home only", "/home/u", std::nullopt, std::filesystem::path("/home/u/.config")},
      {"neither", std::nullopt, std::nullopt, fail("unknown path")},
      {"empty home", "", std::nullopt, fail("unknown path")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    set_or_unset("HOME", c.home);
    set_or_unset("XDG_CONFIG_HOME", c.config_home);
    EXPECT_EQ(roaming_data_dir(), c.expected);
  }
}

// The folder the user named, also before anything has created it.
TEST(Paths, TemporaryFolderIsTmpdirAsSet) {
  testing::EnvironmentVariable saved("TMPDIR");
  setenv("TMPDIR", "/nonexistent/orvo-tmp", 1);
  EXPECT_EQ(temp_dir(), std::filesystem::path("/nonexistent/orvo-tmp"));
  unsetenv("TMPDIR");
  EXPECT_EQ(temp_dir(), std::filesystem::path("/tmp"));
}

}  // namespace
}  // namespace orvo::platform
