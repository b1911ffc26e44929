#include <windows.h>
#include <wincred.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integrations/key_store.h"
#include "platform/windows/credential_errors.h"
#include "platform/windows/credential_manager_store.h"

namespace orvo::platform {
namespace {

constexpr const char* service = "com.orvofoundation.framlet.test";
constexpr const char* size_error = "Attribute 'password encoded as UTF-16' is longer than platform limit of 2560 chars";

// Against the Credential Manager of the run's Wine prefix. Each test uses accounts of its
// own, so tests running beside each other never meet, and removes them afterwards.
class CredentialManager : public ::testing::Test {
 protected:
  CredentialEntry entry(const std::string& suffix = {}) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    CredentialEntry made{service, std::string(test->name()) + suffix};
    made_.push_back(made);
    return made;
  }

  // Writes a blob as another program could, bypassing the store's own encoding.
  static void write_raw(const CredentialEntry& entry, std::vector<unsigned char> blob) {
    std::wstring target = credential_target_name(entry);
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
    credential.CredentialBlob = blob.data();
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    ASSERT_TRUE(CredWriteW(&credential, 0)) << GetLastError();
  }

  void TearDown() override {
    for (const auto& made : made_) (void)store.credential_delete(made);
  }

  CredentialManagerStore store;

 private:
  std::vector<CredentialEntry> made_;
};

TEST_F(CredentialManager, TextsComeBackAsStored) {
  const std::string texts[] = {
      "",
      "sk-ant-plain",
      "Schlüssel ключ 鍵 🔑",
      std::string("nul\0inside", 10),
      std::string(1280, 'a'),                       // 2560 bytes as UTF-16: the limit
      [] { std::string s; for (int i = 0; i < 640; ++i) s += "🔑"; return s; }(),  // 1280 units
  };
  const auto stored = entry();
  for (const auto& text : texts) {
    ASSERT_TRUE(store.credential_set(stored, text).has_value()) << text.size();
    auto read = store.credential_get(stored);
    ASSERT_TRUE(read.has_value()) << credential_error_text(read.error());
    EXPECT_EQ(*read, text);
  }
}

TEST_F(CredentialManager, TextOverTheLimitIsRefusedAndTheOldTextStays) {
  std::string emoji;
  for (int i = 0; i < 640; ++i) emoji += "🔑";
  const std::string over_limit[] = {std::string(1281, 'a'), emoji + "a"};  // 2562 bytes as UTF-16
  const auto stored = entry();
  ASSERT_TRUE(store.credential_set(stored, "old text").has_value());
  for (const auto& text : over_limit) {
    auto written = store.credential_set(stored, text);
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(credential_error_text(written.error()), size_error);
    EXPECT_EQ(store.credential_get(stored).value_or("<unreadable>"), "old text");
  }
  // Refused before anything is written: no entry appears either.
  const auto never_written = entry("-fresh");
  ASSERT_FALSE(store.credential_set(never_written, std::string(1281, 'a')).has_value());
  EXPECT_EQ(store.credential_get(never_written).error().kind, CredentialErrorKind::no_entry);
}

TEST_F(CredentialManager, RecordHasTheGenericEnterpriseForm) {
  const auto stored = entry();
  const std::string text = "sk-ü🔑";
  ASSERT_TRUE(store.credential_set(stored, text).has_value());

  CREDENTIALW* raw = nullptr;
  const std::wstring target = L"RecordHasTheGenericEnterpriseForm.com.orvofoundation.framlet.test";
  ASSERT_TRUE(CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &raw)) << GetLastError();
  EXPECT_EQ(raw->Flags, 0u);
  EXPECT_EQ(raw->Type, static_cast<DWORD>(CRED_TYPE_GENERIC));
  EXPECT_EQ(raw->Persist, static_cast<DWORD>(CRED_PERSIST_ENTERPRISE));
  EXPECT_EQ(std::wstring(raw->TargetName), target);
  EXPECT_EQ(std::wstring(raw->UserName), L"RecordHasTheGenericEnterpriseForm");
  EXPECT_EQ(raw->AttributeCount, 0u);
  EXPECT_TRUE(raw->TargetAlias == nullptr || *raw->TargetAlias == L'\0');
  ASSERT_NE(raw->Comment, nullptr);
  EXPECT_GT(std::wstring(raw->Comment).size(), 0u);
  EXPECT_LE(std::wstring(raw->Comment).size(), 256u);
  // UTF-16LE code units, no terminating NUL: s k - ü U+1F511 (a surrogate pair).
  const std::vector<unsigned char> expected{'s', 0, 'k', 0, '-', 0, 0xFC, 0, 0x3D, 0xD8, 0x11, 0xDD};
  EXPECT_EQ(std::vector<unsigned char>(raw->CredentialBlob, raw->CredentialBlob + raw->CredentialBlobSize), expected);
  CredFree(raw);
}

TEST_F(CredentialManager, MissingEntryIsToldApartAndDeleteRemoves) {
  const auto stored = entry();
  auto missing = store.credential_get(stored);
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind, CredentialErrorKind::no_entry);
  EXPECT_EQ(credential_error_text(missing.error()), "No matching entry found in secure storage");

  ASSERT_TRUE(store.credential_set(stored, "x").has_value());
  ASSERT_TRUE(store.credential_delete(stored).has_value());
  EXPECT_EQ(store.credential_get(stored).error().kind, CredentialErrorKind::no_entry);
  EXPECT_EQ(store.credential_delete(stored).error().kind, CredentialErrorKind::no_entry);
}

TEST_F(CredentialManager, BlobThatIsNotUtf16TextIsNotText) {
  const std::vector<unsigned char> blobs[] = {
      {'a', 0, 'b'},          // odd byte count
      {0x00, 0xD8},           // lone high surrogate
      {0x00, 0xDC, 'a', 0},   // lone low surrogate
      {'a', 0, 0x3D, 0xD8},   // high surrogate at the end
  };
  const auto stored = entry();
  for (const auto& blob : blobs) {
    write_raw(stored, blob);
    auto read = store.credential_get(stored);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(credential_error_text(read.error()), "Data is not UTF-8 encoded");
  }
}

TEST(CredentialErrors, WindowsCodesGiveTheirKindAndText) {
  struct Case {
    std::uint32_t code;
    const char* text;
  };
  const Case cases[] = {
      {87, "Platform secure storage failure: Windows ERROR_INVALID_PARAMETER"},
      {1004, "Platform secure storage failure: Windows ERROR_INVALID_FLAGS"},
      {1168, "No matching entry found in secure storage"},
      {1312, "Couldn't access platform secure storage: Windows ERROR_NO_SUCH_LOGON_SESSION"},
      {2202, "Platform secure storage failure: Windows ERROR_BAD_USERNAME"},
      {5, "Platform secure storage failure: Windows error code 5"},
      {4294967295u, "Platform secure storage failure: Windows error code 4294967295"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(credential_error_text(credential_error_from_code(c.code)), c.text) << c.code;
  }
  EXPECT_EQ(credential_error_from_code(1168).kind, CredentialErrorKind::no_entry);
  EXPECT_EQ(credential_error_from_code(1312).kind, CredentialErrorKind::no_storage_access);
}

// The key store over the real Credential Manager: what it writes reads back, and a blob
// that is not text is the read failure the user sees.
TEST_F(CredentialManager, KeyStoreRoundTripsAndReportsABlobThatIsNotText) {
  integrations::KeyStoreAccess access(store);
  const CredentialEntry key_store{std::string(integrations::credential_service),
                                  std::string(integrations::key_store_account)};
  const integrations::KeyStore keys{{{"k100", "Büro 🔑", "sk-ant-ü"}}, "k100"};
  ASSERT_TRUE(integrations::save_key_store(access.lock(), keys).has_value());
  EXPECT_EQ(integrations::load_key_store(access.lock()).value_or(integrations::KeyStore{}), keys);

  write_raw(key_store, {'{', 0, '}'});
  auto loaded = integrations::load_key_store(access.lock());
  ASSERT_FALSE(loaded.has_value());
  EXPECT_EQ(loaded.error(), "Could not read key store: Data is not UTF-8 encoded");
  (void)store.credential_delete(key_store);
}

}  // namespace
}  // namespace orvo::platform
