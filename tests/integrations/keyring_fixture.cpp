#include "keyring_fixture.h"

#include <libsecret/secret.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace orvo::testing {

namespace {

const SecretSchema raw_schema = {
    "orvo.test.RawEntry",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

std::string service_name() { return std::string(integrations::credential_service); }

void expect_no_error(GError* error, const char* what) {
  if (error) {
    ADD_FAILURE() << what << ": " << error->message;
    g_error_free(error);
  }
}

}  // namespace

void put_raw_secret(std::string_view account, std::string_view bytes) {
  GError* error = nullptr;
  SecretValue* value = secret_value_new(bytes.data(), static_cast<gssize>(bytes.size()), "application/octet-stream");
  const std::string account_name(account);
  secret_password_store_binary_sync(&raw_schema, SECRET_COLLECTION_DEFAULT, "orvo test entry", value, nullptr,
                                    &error, "service", service_name().c_str(), "account", account_name.c_str(),
                                    nullptr);
  secret_value_unref(value);
  expect_no_error(error, "storing a raw secret");
}

std::optional<std::string> raw_secret(std::string_view account) {
  GError* error = nullptr;
  const std::string account_name(account);
  SecretValue* value = secret_password_lookup_binary_sync(&raw_schema, nullptr, &error, "service",
                                                          service_name().c_str(), "account", account_name.c_str(),
                                                          nullptr);
  expect_no_error(error, "reading a raw secret");
  if (!value) return std::nullopt;
  gsize length = 0;
  const gchar* bytes = secret_value_get(value, &length);
  std::string copy(bytes, length);
  secret_value_unref(value);
  return copy;
}

void erase_raw_secret(std::string_view account) {
  GError* error = nullptr;
  const std::string account_name(account);
  secret_password_clear_sync(&raw_schema, nullptr, &error, "service", service_name().c_str(), "account",
                             account_name.c_str(), nullptr);
  expect_no_error(error, "erasing a raw secret");
}

void KeyringTest::SetUp() {
  // Never let these tests clear entries of a real user's keyring.
  const char* session = std::getenv("ORVO_SESSION_DIR");
  if (!session || !*session) GTEST_FAIL() << "run under tests/support/headless-session.sh";
  const std::string lock_path = std::string(session) + "/keyring-tests.lock";
  session_lock_ = ::open(lock_path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  ASSERT_GE(session_lock_, 0) << lock_path;
  ASSERT_EQ(::flock(session_lock_, LOCK_EX), 0);
  erase_entries();
}

void KeyringTest::TearDown() {
  if (session_lock_ < 0) return;
  erase_entries();
  ::close(session_lock_);
}

void KeyringTest::erase_entries() {
  erase_raw_secret(integrations::key_store_account);
  erase_raw_secret(integrations::legacy_key_account);
}

}  // namespace orvo::testing
