#pragma once

#include "integrations/key_store.h"
#include "platform/linux/secret_service_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace orvo::testing {

// Direct access to the test session's keyring, past the code under test: puts any bytes,
// reads them back as they are.
void put_raw_secret(std::string_view account, std::string_view bytes);
std::optional<std::string> raw_secret(std::string_view account);
void erase_raw_secret(std::string_view account);

// A test against the real keyring of the private session that headless-session.sh starts.
// Both entries of the program are gone when a test starts and when it ends; tests that
// share the session keyring run one at a time (ctest may start them in parallel).
class KeyringTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void put_store(std::string_view bytes) { put_raw_secret(integrations::key_store_account, bytes); }
  void put_legacy(std::string_view bytes) { put_raw_secret(integrations::legacy_key_account, bytes); }
  std::optional<std::string> stored() { return raw_secret(integrations::key_store_account); }
  std::optional<std::string> legacy() { return raw_secret(integrations::legacy_key_account); }
  void erase_entries();

  platform::SecretServiceStore credentials;
  integrations::KeyStoreAccess access{credentials};

 private:
  int session_lock_ = -1;
};

}  // namespace orvo::testing
