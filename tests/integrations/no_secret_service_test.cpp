#include "integrations/key_commands.h"
#include "integrations/key_store.h"
#include "platform/linux/secret_service_store.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace orvo::integrations {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view no_access = "Couldn't access platform secure storage: ";

// Each case points this process at a session bus of its own before anything connects, so
// the real session bus of the machine (and its keyring) is never reached.
class NoSecretService : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvo-no-secrets.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // Runs outside the test session too: nothing may reach the real home.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
      ::setenv(variable, dir_.c_str(), 1);
    }
  }

  void TearDown() override {
    if (bus_pid_ > 0) {
      ::kill(bus_pid_, SIGTERM);
      ::waitpid(bus_pid_, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // A real bus daemon that knows no services, so no Secret Service can be found or started.
  void start_bus_without_services() {
    const auto config = dir_ / "bus.conf";
    std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << dir_.string()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/></policy></busconfig>";
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string config_argument = "--config-file=" + config.string();
    char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(config_argument.c_str()),
                    const_cast<char*>("--nofork"), const_cast<char*>("--print-address"), nullptr};
    ASSERT_EQ(::posix_spawnp(&bus_pid_, "dbus-daemon", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string address;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') address += c;
    ::close(out[0]);
    ASSERT_FALSE(address.empty());
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }

  void expect_no_storage(platform::CredentialStore& credentials) {
    auto entry = credentials.credential_open(credential_service, key_store_account).value();
    auto got = credentials.credential_get(entry);
    auto set = credentials.credential_set(entry, "sk");
    auto deleted = credentials.credential_delete(entry);
    ASSERT_FALSE(got.has_value());
    ASSERT_FALSE(set.has_value());
    ASSERT_FALSE(deleted.has_value());
    for (const auto* error : {&got.error(), &set.error(), &deleted.error()}) {
      EXPECT_EQ(error->kind, platform::CredentialErrorKind::no_storage_access) << error->detail;
      EXPECT_FALSE(error->detail.empty());
    }

    KeyStoreAccess access(credentials);
    auto loaded = load_key_store(access.lock());
    ASSERT_FALSE(loaded.has_value());
    EXPECT_TRUE(loaded.error().starts_with("Could not read key store: " + std::string(no_access))) << loaded.error();
    auto saved = save_key_store(access.lock(), {});
    ASSERT_FALSE(saved.has_value());
    EXPECT_TRUE(saved.error().starts_with(no_access)) << saved.error();
    EXPECT_EQ(add_api_key(access, "", "sk").error(), loaded.error());
    EXPECT_TRUE(get_api_keys(access).empty());
    EXPECT_EQ(get_active_key(access), std::nullopt);
  }

  fs::path dir_;
  pid_t bus_pid_ = -1;
};

TEST_F(NoSecretService, NoSessionBusMeansNoStorage) {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir_ / "absent").string()).c_str(), 1);
  platform::SecretServiceStore credentials;
  expect_no_storage(credentials);
}

TEST_F(NoSecretService, BusWithoutTheServiceMeansNoStorage) {
  start_bus_without_services();
  platform::SecretServiceStore credentials;
  expect_no_storage(credentials);
}

}  // namespace
}  // namespace orvo::integrations
