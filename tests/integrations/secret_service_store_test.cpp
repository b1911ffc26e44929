#include "keyring_fixture.h"

#include <libsecret/secret.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace orvo::platform {
namespace {

using namespace std::string_literals;
using testing::KeyringTest;
using testing::put_raw_secret;
using testing::raw_secret;

constexpr std::string_view account = "anthropic-api-keys";

class SecretServiceStoreTest : public KeyringTest {
 protected:
  CredentialEntry entry() { return credentials.credential_open("com.orvofoundation.framlet", account).value(); }
};

TEST_F(SecretServiceStoreTest, StoresTextAsUtf8AndReadsItBack) {
  const std::string texts[] = {"sk-plain", "ünïcode ключ 😀 \u2028", "with\0nul"s, ""};
  for (const auto& text : texts) {
    ASSERT_TRUE(credentials.credential_set(entry(), text).has_value());
    EXPECT_EQ(credentials.credential_get(entry()), text);
    EXPECT_EQ(raw_secret(account), text);
  }
}

TEST_F(SecretServiceStoreTest, SetReplacesTheWholeEntry) {
  ASSERT_TRUE(credentials.credential_set(entry(), "a much longer first text").has_value());
  ASSERT_TRUE(credentials.credential_set(entry(), "second").has_value());
  EXPECT_EQ(credentials.credential_get(entry()), "second");
}

TEST_F(SecretServiceStoreTest, MissingEntryIsToldApartFromFailures) {
  auto got = credentials.credential_get(entry());
  ASSERT_FALSE(got.has_value());
  EXPECT_EQ(got.error().kind, CredentialErrorKind::no_entry);
  EXPECT_EQ(credential_error_text(got.error()), "No matching entry found in secure storage");
  EXPECT_EQ(credentials.credential_delete(entry()).error().kind, CredentialErrorKind::no_entry);
}

TEST_F(SecretServiceStoreTest, EntriesAreKeptApartByServiceAndAccount) {
  ASSERT_TRUE(credentials.credential_set(entry(), "store").has_value());
  auto other_account = credentials.credential_open("com.orvofoundation.framlet", "anthropic-api-key").value();
  auto other_service = credentials.credential_open("com.orvofoundation.other", account).value();
  EXPECT_EQ(credentials.credential_get(other_account).error().kind, CredentialErrorKind::no_entry);
  EXPECT_EQ(credentials.credential_get(other_service).error().kind, CredentialErrorKind::no_entry);
}

TEST_F(SecretServiceStoreTest, DeleteRemovesTheEntry) {
  ASSERT_TRUE(credentials.credential_set(entry(), "gone soon").has_value());
  EXPECT_TRUE(credentials.credential_delete(entry()).has_value());
  EXPECT_EQ(credentials.credential_get(entry()).error().kind, CredentialErrorKind::no_entry);
  EXPECT_EQ(raw_secret(account), std::nullopt);
}

TEST_F(SecretServiceStoreTest, BytesThatAreNotUtf8AreNotText) {
  put_raw_secret(account, "sk-\xC3\x28");
  auto got = credentials.credential_get(entry());
  ASSERT_FALSE(got.has_value());
  EXPECT_EQ(got.error().kind, CredentialErrorKind::bad_encoding);
  EXPECT_EQ(credential_error_text(got.error()), "Data is not UTF-8 encoded");
}

TEST_F(SecretServiceStoreTest, SizeLimitCountsUtf16UnitsAndRefusesBeforeWriting) {
  struct Case {
    const char* name;
    std::string text;
    bool fits;
  };
  auto repeat = [](std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  const Case cases[] = {
      {"1280 ASCII", std::string(1280, 'a'), true},
      {"1281 ASCII", std::string(1281, 'a'), false},
      {"1280 two-byte characters", repeat("é", 1280), true},
      {"1281 three-byte characters", repeat("€", 1281), false},
      {"640 surrogate pairs", repeat("😀", 640), true},
      {"640 surrogate pairs and one more", repeat("😀", 640) + "a", false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(credentials.credential_set(entry(), "previous").has_value());
    auto written = credentials.credential_set(entry(), c.text);
    if (c.fits) {
      EXPECT_TRUE(written.has_value()) << c.name;
      EXPECT_EQ(raw_secret(account), c.text) << c.name;
    } else {
      ASSERT_FALSE(written.has_value()) << c.name;
      EXPECT_EQ(credential_error_text(written.error()),
                "Attribute 'password encoded as UTF-16' is longer than platform limit of 2560 chars");
      EXPECT_EQ(raw_secret(account), "previous") << c.name;
    }
  }
}

// Locking needs no prompt; unlocking does, except through gnome-keyring's own interface
// with the password that headless-session.sh created the keyring with.
void unlock_default_keyring(const char* collection_path) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  ASSERT_NE(bus, nullptr) << error->message;
  GVariant* opened = g_dbus_connection_call_sync(
      bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "OpenSession",
      g_variant_new("(sv)", "plain", g_variant_new_string("")), G_VARIANT_TYPE("(vo)"), G_DBUS_CALL_FLAGS_NONE, -1,
      nullptr, &error);
  ASSERT_NE(opened, nullptr) << error->message;
  GVariant* output = nullptr;
  const char* session = nullptr;
  g_variant_get(opened, "(v&o)", &output, &session);
  const char password[] = "orvo-test";
  GVariant* secret = g_variant_new(
      "(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
      g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, password, std::strlen(password), 1), "text/plain");
  GVariant* unlocked = g_dbus_connection_call_sync(
      bus, "org.freedesktop.secrets", "/org/freedesktop/secrets",
      "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface", "UnlockWithMasterPassword",
      g_variant_new("(o@(oayays))", collection_path, secret), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  EXPECT_NE(unlocked, nullptr) << (error ? error->message : "");
  if (unlocked) g_variant_unref(unlocked);
  g_variant_unref(output);
  g_variant_unref(opened);
  g_object_unref(bus);
}

TEST_F(SecretServiceStoreTest, LockedKeyringIsStorageOutOfReachAndNeverPrompts) {
  ASSERT_TRUE(credentials.credential_set(entry(), "kept").has_value());

  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  ASSERT_NE(service, nullptr);
  SecretCollection* keyring = secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT,
                                                               SECRET_COLLECTION_NONE, nullptr, &error);
  ASSERT_NE(keyring, nullptr);
  const std::string keyring_path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(keyring));
  GList* to_lock = g_list_append(nullptr, keyring);
  ASSERT_TRUE(secret_service_lock_sync(service, to_lock, nullptr, nullptr, &error));
  g_list_free(to_lock);

  auto got = credentials.credential_get(entry());
  auto set = credentials.credential_set(entry(), "replaced");
  auto deleted = credentials.credential_delete(entry());
  unlock_default_keyring(keyring_path.c_str());
  g_object_unref(keyring);
  g_object_unref(service);

  ASSERT_FALSE(got.has_value());
  ASSERT_FALSE(set.has_value());
  ASSERT_FALSE(deleted.has_value());
  for (const auto* outcome : {&got.error(), &set.error(), &deleted.error()}) {
    EXPECT_EQ(outcome->kind, CredentialErrorKind::no_storage_access);
    EXPECT_EQ(credential_error_text(*outcome), "Couldn't access platform secure storage: the keyring is locked");
  }
  EXPECT_EQ(raw_secret(account), "kept");
}

}  // namespace
}  // namespace orvo::platform
