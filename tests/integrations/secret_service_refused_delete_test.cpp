#include "keyring_fixture.h"
#include "platform/linux/secret_service_store.h"
#include "private_bus.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvo::platform {
namespace {

namespace fs = std::filesystem;

// A keyring service of its own on a bus whose policy refuses every item's deletion, as the
// service does when another client removed the item first: the one way to make a real
// keyring fail a delete on demand.
class RefusedDelete : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::make_private_home("orvo-refused-delete");
    ASSERT_FALSE(dir_.empty());
    bus_ = testing::start_private_bus(
        dir_, R"(<deny send_interface="org.freedesktop.Secret.Item" send_member="Delete"/>)");
    ASSERT_GT(bus_, 0);
    keyring_ = testing::start_keyring_service();
    ASSERT_GT(keyring_, 0);
  }
  void TearDown() override {
    testing::stop_started(keyring_);
    testing::stop_started(bus_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path dir_;
  pid_t bus_ = -1;
  pid_t keyring_ = -1;
};

TEST_F(RefusedDelete, SaveStandsWhenTheEntryHoldsTheNewTextThoughADuplicateStays) {
  SecretServiceStore credentials;
  const auto entry =
      credentials.credential_open(integrations::credential_service, integrations::key_store_account).value();
  ASSERT_TRUE(credentials.credential_set(entry, "first").has_value());
  // A second item under the same names, as another program's schema leaves one.
  testing::put_raw_secret(integrations::key_store_account, "duplicate");
  ASSERT_FALSE(credentials.credential_delete(entry).has_value()) << "the bus must refuse deleting items";

  const auto saved = credentials.credential_set(entry, "new text");
  EXPECT_TRUE(saved.has_value()) << credential_error_text(saved.error());
  EXPECT_EQ(credentials.credential_get(entry), "new text");
}

}  // namespace
}  // namespace orvo::platform
