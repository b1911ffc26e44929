#include "integrations/key_commands.h"
#include "integrations/key_store.h"
#include "platform/linux/secret_service_store.h"
#include "private_bus.h"

#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>

namespace orvo::integrations {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view no_access = "Couldn't access platform secure storage: ";

// Each case points this process at a session bus of its own before anything connects, so
// the real session bus of the machine (and its keyring) is never reached.
class NoSecretService : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs outside the test session too: nothing may reach the real home.
    dir_ = testing::make_private_home("orvo-no-secrets");
    ASSERT_FALSE(dir_.empty());
  }

  void TearDown() override {
    testing::stop_started(bus_pid_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // A real bus daemon that knows no services, so no Secret Service can be found or started.
  void start_bus_without_services() { bus_pid_ = testing::start_private_bus(dir_); }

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
