#include "integrations/key_commands.h"
#include "integrations/key_store.h"
#include "integrations/key_store_json.h"
#include "key_store_printing.h"
#include "keyring_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace orvo::integrations {
namespace {

using testing::KeyringTest;

constexpr const char* unreadable_error = "Stored key data is unreadable; refusing to overwrite it.";
constexpr const char* size_error =
    "Attribute 'password encoded as UTF-16' is longer than platform limit of 2560 chars";

struct CarryOverCase {
  const char* name;
  std::optional<std::string> store;   // the store entry's bytes beforehand; none: no entry
  std::optional<std::string> legacy;  // the older single-key entry's bytes beforehand
  std::optional<std::string> error;
  std::vector<ApiKey> keys;           // ids are checked apart
  bool store_written;                 // else the store entry is as it was
  bool legacy_kept;
};
ORVO_PRINT_CASE_NAME(CarryOverCase)

class CarryOver : public KeyringTest, public ::testing::WithParamInterface<CarryOverCase> {};

TEST_P(CarryOver, LoadGivesTheStoreAndWritesOnlyWhatItCarriesOver) {
  const auto& c = GetParam();
  if (c.store) put_store(*c.store);
  if (c.legacy) put_legacy(*c.legacy);

  auto loaded = load_key_store(access.lock());

  if (c.error) {
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error(), *c.error);
  } else {
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    ASSERT_EQ(loaded->keys.size(), c.keys.size());
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      EXPECT_EQ(loaded->keys[i].label, c.keys[i].label);
      EXPECT_EQ(loaded->keys[i].key, c.keys[i].key);
    }
  }
  EXPECT_EQ(stored(), c.store_written ? std::optional(key_store_to_json(*loaded)) : c.store);
  EXPECT_EQ(legacy(), c.legacy_kept ? c.legacy : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    KeyStore, CarryOver,
    ::testing::Values(
        CarryOverCase{"NeitherEntry", std::nullopt, std::nullopt, std::nullopt, {}, false, false},
        CarryOverCase{"OlderKeyIsCarriedOverTrimmed", std::nullopt, " \u00A0sk-legacy-123456\n", std::nullopt,
                      {{"", "Default", "sk-legacy-123456"}}, true, false},
        CarryOverCase{"BlankOlderKeyStays", std::nullopt, " \t\u3000", std::nullopt, {}, false, true},
        CarryOverCase{"OlderKeyNotTextStays", std::nullopt, "sk-\xFF\xFE", std::nullopt, {}, false, true},
        CarryOverCase{"StoreBesideOlderKeyWins", R"({"keys":[],"active_id":null})", "sk-legacy", std::nullopt, {},
                      false, true},
        CarryOverCase{"OlderKeyTooLongToCarryOverStays", std::nullopt, std::string(1300, 'x'), size_error, {},
                      false, true},
        CarryOverCase{"UnreadableStoreBesideOlderKey", "{}", "sk-legacy", unreadable_error, {}, false, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(KeyringTest, CarriedOverKeyIsActiveAndTheOlderEntryIsNotReadAgain) {
  put_legacy("  sk-legacy  ");
  auto carried = load_key_store(access.lock());
  ASSERT_TRUE(carried.has_value());
  ASSERT_EQ(carried->keys.size(), 1u);
  EXPECT_EQ(carried->active_id, carried->keys[0].id);
  EXPECT_TRUE(carried->keys[0].id.starts_with("k"));

  put_legacy("sk-legacy-written-again");
  EXPECT_EQ(load_key_store(access.lock()), carried);
  EXPECT_EQ(get_active_key(access), "sk-legacy");
}

TEST_F(KeyringTest, FailingCarryOverIsTriedAgainAtEveryLoad) {
  put_legacy(std::string(1300, 'x'));
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto loaded = load_key_store(access.lock());
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error(), size_error);
  }
  put_legacy("sk-shorter");
  EXPECT_EQ(get_active_key(access), "sk-shorter");
  EXPECT_EQ(legacy(), std::nullopt);
}

// The real keyring cannot be made to refuse a delete, so this store does.
class DeletesFail final : public platform::CredentialStore {
 public:
  explicit DeletesFail(platform::CredentialStore& real) : real_(real) {}
  platform::CredentialResult<platform::CredentialEntry> credential_open(std::string_view service,
                                                                        std::string_view account) override {
    return real_.credential_open(service, account);
  }
  platform::CredentialResult<std::string> credential_get(const platform::CredentialEntry& entry) override {
    return real_.credential_get(entry);
  }
  platform::CredentialResult<void> credential_delete(const platform::CredentialEntry&) override {
    return std::unexpected(platform::CredentialError{platform::CredentialErrorKind::platform_failure, "refused"});
  }

 protected:
  platform::CredentialResult<void> write_text(const platform::CredentialEntry& entry, std::string_view text) override {
    return real_.credential_set(entry, text);
  }

 private:
  platform::CredentialStore& real_;
};

TEST_F(KeyringTest, CarryOverSucceedsWhenTheOlderEntryCannotBeDeleted) {
  DeletesFail failing(credentials);
  KeyStoreAccess failing_access(failing);
  put_legacy("sk-legacy");

  auto loaded = load_key_store(failing_access.lock());
  ASSERT_TRUE(loaded.has_value()) << loaded.error();
  EXPECT_EQ(stored(), key_store_to_json(*loaded));
  EXPECT_EQ(legacy(), "sk-legacy");
  EXPECT_EQ(load_key_store(failing_access.lock()), loaded);
}

TEST_F(KeyringTest, StoredBytesThatAreNotTextCannotBeRead) {
  put_store("{\"keys\":[],\"active_id\":\"\xC0\xAF\"}");
  auto loaded = load_key_store(access.lock());
  ASSERT_FALSE(loaded.has_value());
  EXPECT_EQ(loaded.error(), "Could not read key store: Data is not UTF-8 encoded");
}

TEST_F(KeyringTest, SavedStoreReadsBackWithNonAsciiTextStoredAsUtf8) {
  const KeyStore store{{ApiKey{"k1", "Tëst ключ 😀", "sk-ünï-🔑\"\\"}, ApiKey{"k2", "", "sk-2"}}, "k2"};
  ASSERT_TRUE(save_key_store(access.lock(), store).has_value());
  EXPECT_EQ(stored(), R"({"keys":[{"id":"k1","label":"Tëst ключ 😀","key":"sk-ünï-🔑\"\\"},)"
                      R"({"id":"k2","label":"","key":"sk-2"}],"active_id":"k2"})");
  EXPECT_EQ(load_key_store(access.lock()), store);
}

TEST_F(KeyringTest, NextSaveWritesTheObjectFormWithoutOtherMembers) {
  put_store(R"([[["k1","Work","sk-1"],{"id":"k2","label":"Home","key":"sk-2","note":"x"}],null])");
  ASSERT_TRUE(add_api_key(access, "Third", "sk-3").has_value());
  auto text = stored().value();
  EXPECT_TRUE(text.starts_with(R"({"keys":[{"id":"k1","label":"Work","key":"sk-1"},{"id":"k2","label":"Home","key":"sk-2"},{"id":"k)"))
      << text;
  EXPECT_EQ(text.find("note"), std::string::npos);
}

TEST_F(KeyringTest, StoreOverTheSizeLimitIsRefusedAndTheEntryKeepsItsText) {
  const KeyStore small{{ApiKey{"k1", "Work", "sk-1"}}, "k1"};
  ASSERT_TRUE(save_key_store(access.lock(), small).has_value());
  const auto before = stored();

  // The overhead of one key is ASCII; the label fills the rest with surrogate pairs.
  KeyStore exact{{ApiKey{"k1", "", "sk-1"}}, "k1"};
  const auto room = 1280 - key_store_to_json(exact).size();
  for (std::size_t i = 0; i < room / 2; ++i) exact.keys[0].label += "😀";
  if (room % 2) exact.keys[0].label += "a";
  KeyStore over = exact;
  over.keys[0].label += "a";

  auto refused = save_key_store(access.lock(), over);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), size_error);
  EXPECT_EQ(stored(), before);
  EXPECT_TRUE(save_key_store(access.lock(), exact).has_value());
  EXPECT_EQ(load_key_store(access.lock()), exact);
}

struct ActiveKeyCase {
  const char* name;
  std::optional<std::string> store;
  std::optional<std::string> active_key;
};
ORVO_PRINT_CASE_NAME(ActiveKeyCase)

class ActiveKey : public KeyringTest, public ::testing::WithParamInterface<ActiveKeyCase> {};

TEST_P(ActiveKey, IsTheTrimmedSecretOfTheChosenKey) {
  if (GetParam().store) put_store(*GetParam().store);
  EXPECT_EQ(get_active_key(access), GetParam().active_key);
}

INSTANTIATE_TEST_SUITE_P(
    KeyStore, ActiveKey,
    ::testing::Values(
        ActiveKeyCase{"NoEntry", std::nullopt, std::nullopt},
        ActiveKeyCase{"NoKeys", R"({"keys":[],"active_id":"k1"})", std::nullopt},
        ActiveKeyCase{"NamedKey", R"({"keys":[{"id":"k1","label":"","key":"sk-1"},{"id":"k2","label":"","key":" sk-2\n"}],"active_id":"k2"})",
                      "sk-2"},
        ActiveKeyCase{"FirstOfTwoWithTheId", R"({"keys":[{"id":"k0","label":"","key":"sk-0"},{"id":"k1","label":"","key":"sk-a"},{"id":"k1","label":"","key":"sk-b"}],"active_id":"k1"})",
                      "sk-a"},
        ActiveKeyCase{"NoActiveIdMeansFirst", R"({"keys":[{"id":"k1","label":"","key":"\u3000sk-1"},{"id":"k2","label":"","key":"sk-2"}]})",
                      "sk-1"},
        ActiveKeyCase{"StaleActiveIdMeansFirst", R"({"keys":[{"id":"k1","label":"","key":"sk-1"}],"active_id":"k9"})", "sk-1"},
        ActiveKeyCase{"IdsComparedExactly", R"({"keys":[{"id":"k1","label":"","key":"sk-1"},{"id":"K2","label":"","key":"sk-2"}],"active_id":"k2"})",
                      "sk-1"},
        ActiveKeyCase{"BlankChosenKeyIsNoneEvenBesideOthers", R"({"keys":[{"id":"k1","label":"","key":"sk-1"},{"id":"k2","label":"","key":" \t "}],"active_id":"k2"})",
                      std::nullopt},
        ActiveKeyCase{"UnreadableStore", R"({"keys":[{"id":"k1","label":"","key":"sk-1"}]} x)", std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST_F(KeyringTest, ConcurrentChangesAreNotLost) {
  constexpr int threads = 3, adds_per_thread = 5;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([this, t] {
      for (int i = 0; i < adds_per_thread; ++i) {
        auto label = "t" + std::to_string(t) + "-" + std::to_string(i);
        EXPECT_TRUE(add_api_key(access, label, "sk").has_value());
        EXPECT_TRUE(get_active_key(access).has_value());
      }
    });
  }
  for (auto& worker : workers) worker.join();

  auto store = load_key_store(access.lock());
  ASSERT_TRUE(store.has_value());
  EXPECT_EQ(store->keys.size(), std::size_t{threads * adds_per_thread});
  for (int t = 0; t < threads; ++t) {
    for (int i = 0; i < adds_per_thread; ++i) {
      auto label = "t" + std::to_string(t) + "-" + std::to_string(i);
      EXPECT_TRUE(std::ranges::any_of(store->keys, [&](const ApiKey& key) { return key.label == label; })) << label;
    }
  }
}

}  // namespace
}  // namespace orvo::integrations
