#include "integrations/key_commands.h"
#include "integrations/key_store_json.h"
#include "key_store_printing.h"
#include "keyring_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace orvo::integrations {
namespace {

using testing::KeyringTest;

constexpr const char* unreadable_error = "Stored key data is unreadable; refusing to overwrite it.";

const ApiKey one{"k1", "One", "sk-1"};
const ApiKey two{"k2", "Two", "sk-2"};
const ApiKey three{"k3", "Three", "sk-3"};

// The stored text before a command: with a blank in front, which no save writes, so any
// save shows in the entry's bytes.
std::string as_found(const KeyStore& store) { return " " + key_store_to_json(store); }

// The store with each id that `before` did not have written as "new".
KeyStore with_new_ids_named(KeyStore store, const std::optional<KeyStore>& before) {
  auto known = [&](const std::string& id) {
    return before && (before->active_id == id ||
                      std::ranges::any_of(before->keys, [&](const ApiKey& key) { return key.id == id; }));
  };
  for (auto& key : store.keys) {
    if (!known(key.id)) key.id = "new";
  }
  if (store.active_id && !known(*store.active_id)) store.active_id = "new";
  return store;
}

struct CommandCase {
  const char* name;
  std::optional<KeyStore> before;  // none: no store entry
  std::string argument;
  std::optional<KeyStore> after;   // none: nothing written
};
ORVO_PRINT_CASE_NAME(CommandCase)

class KeyCommandTest : public KeyringTest {
 protected:
  void run(const CommandCase& c, const std::function<Status(std::string_view)>& command) {
    if (c.before) put_store(as_found(*c.before));
    const auto bytes_before = stored();

    auto outcome = command(c.argument);
    ASSERT_TRUE(outcome.has_value()) << outcome.error();

    if (!c.after) {
      EXPECT_EQ(stored(), bytes_before);
      return;
    }
    auto text = stored();
    ASSERT_TRUE(text.has_value());
    auto saved = json_parse_key_store(*text);
    ASSERT_TRUE(saved.has_value()) << *text;
    EXPECT_EQ(*text, key_store_to_json(*saved)) << "not saved";
    EXPECT_EQ(with_new_ids_named(*saved, c.before), *c.after);
  }
};

class SetApiKey : public KeyCommandTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SetApiKey, ChangesTheActiveKey) {
  run(GetParam(), [&](std::string_view key) { return set_api_key(access, key); });
}

const KeyStore dup_two{{one, two, ApiKey{"k2", "Dup", "sk-d"}}, "k2"};

INSTANTIATE_TEST_SUITE_P(
    KeyCommands, SetApiKey,
    ::testing::Values(
        CommandCase{"NoStoreGetsDefaultKey", std::nullopt, " sk-new\t", KeyStore{{{"new", "Default", "sk-new"}}, "new"}},
        CommandCase{"NoKeysStaleActiveGetsDefaultKey", KeyStore{{}, "k9"}, "sk-new",
                    KeyStore{{{"new", "Default", "sk-new"}}, "new"}},
        CommandCase{"ActiveKeyGetsTheSecret", KeyStore{{one, two, three}, "k2"}, "\u3000sk-new",
                    KeyStore{{one, {"k2", "Two", "sk-new"}, three}, "k2"}},
        CommandCase{"FirstOfTwoWithTheActiveId", dup_two, "sk-new",
                    KeyStore{{one, {"k2", "Two", "sk-new"}, {"k2", "Dup", "sk-d"}}, "k2"}},
        CommandCase{"NoActiveIdFirstKeyGetsItAndIsActive", KeyStore{{one, two}, std::nullopt}, "sk-new",
                    KeyStore{{{"k1", "One", "sk-new"}, two}, "k1"}},
        CommandCase{"StaleActiveIdFirstKeyGetsItAndIsActive", KeyStore{{one, two}, "k9"}, "sk-new",
                    KeyStore{{{"k1", "One", "sk-new"}, two}, "k1"}},
        CommandCase{"BlankWithoutActiveIdWritesNothing", KeyStore{{one, two}, std::nullopt}, " \n", std::nullopt},
        CommandCase{"BlankWithoutStoreWritesNothing", std::nullopt, "", std::nullopt},
        CommandCase{"BlankRemovesTheActiveKey", KeyStore{{one, two, three}, "k2"}, "  ", KeyStore{{one, three}, "k1"}},
        CommandCase{"BlankRemovesEveryKeyWithTheActiveId", dup_two, "  ", KeyStore{{one}, "k1"}},
        CommandCase{"BlankRemovesTheOnlyKey", KeyStore{{one}, "k1"}, "  ", KeyStore{{}, std::nullopt}},
        CommandCase{"BlankWithStaleActiveIdMakesFirstActive", KeyStore{{one, two}, "k9"}, "\t",
                    KeyStore{{one, two}, "k1"}}),
    [](const auto& info) { return info.param.name; });

class RemoveApiKey : public KeyCommandTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(RemoveApiKey, RemovesAndAlwaysSaves) {
  run(GetParam(), [&](std::string_view id) { return remove_api_key(access, id); });
}

INSTANTIATE_TEST_SUITE_P(
    KeyCommands, RemoveApiKey,
    ::testing::Values(
        CommandCase{"UnknownIdStillSaves", KeyStore{{one, two}, "k2"}, "k9", KeyStore{{one, two}, "k2"}},
        CommandCase{"IdsComparedExactly", KeyStore{{one, two}, "k1"}, "K1", KeyStore{{one, two}, "k1"}},
        CommandCase{"UnknownIdEqualToStaleActiveId", KeyStore{{one, two}, "k9"}, "k9", KeyStore{{one, two}, "k1"}},
        CommandCase{"StaleActiveIdOnEmptyList", KeyStore{{}, "k9"}, "k9", KeyStore{{}, std::nullopt}},
        CommandCase{"ActiveKeyFirstRemainingBecomesActive", KeyStore{{one, two, three}, "k1"}, "k1",
                    KeyStore{{two, three}, "k2"}},
        CommandCase{"OtherKeyActiveStays", KeyStore{{one, two, three}, "k3"}, "k2", KeyStore{{one, three}, "k3"}},
        CommandCase{"EveryKeyWithTheId", dup_two, "k2", KeyStore{{one}, "k1"}},
        CommandCase{"LastKeyLeavesNoActive", KeyStore{{one}, "k1"}, "k1", KeyStore{{}, std::nullopt}},
        CommandCase{"NoStoreSavesTheEmptyStore", std::nullopt, "k1", KeyStore{{}, std::nullopt}}),
    [](const auto& info) { return info.param.name; });

TEST_F(KeyCommandTest, AddAppendsTrimmedAndActivatesOnlyWhenNoKeyIsActive) {
  struct AddCase {
    const char* name;
    std::optional<KeyStore> before;
    std::string label, key;
    KeyStore after;
  };
  const AddCase cases[] = {
      {"FirstKey", std::nullopt, " Work\u00A0", "\tsk-w ", {{{"new", "Work", "sk-w"}}, "new"}},
      {"BlankLabelCountsStoredKeys", KeyStore{{one, two}, "k1"}, " \u2003", "sk-3",
       {{one, two, {"new", "Account 3", "sk-3"}}, "k1"}},
      {"NoActiveId", KeyStore{{one}, std::nullopt}, "L", "sk", {{one, {"new", "L", "sk"}}, "new"}},
      {"StaleActiveIdStays", KeyStore{{one}, "k9"}, "L", "sk", {{one, {"new", "L", "sk"}}, "k9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run({c.name, c.before, c.key, c.after}, [&](std::string_view key) { return add_api_key(access, c.label, key); });
    erase_entries();
  }
}

TEST_F(KeyCommandTest, AddOfABlankKeyReadsNothing) {
  put_store("{}");
  put_legacy("sk-legacy");
  auto added = add_api_key(access, "Work", " \u3000\n");
  ASSERT_FALSE(added.has_value());
  EXPECT_EQ(added.error(), "Key is empty.");
  EXPECT_EQ(stored(), "{}");
  EXPECT_EQ(legacy(), "sk-legacy");
}

TEST_F(KeyCommandTest, SameSecretAddedTwiceIsTwoKeys) {
  ASSERT_TRUE(add_api_key(access, "", "sk-same").has_value());
  ASSERT_TRUE(add_api_key(access, "", "sk-same").has_value());
  auto keys = get_api_keys(access);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_NE(keys[0].id, keys[1].id);
  EXPECT_EQ(keys[0].label, "Account 1");
  EXPECT_EQ(keys[1].label, "Account 2");
}

TEST_F(KeyCommandTest, AddOverTheSizeLimitKeepsTheKeyList) {
  put_store(key_store_to_json({{ApiKey{"k1", std::string(1150, 'L'), "sk-1"}}, "k1"}));
  const auto before = stored();
  auto added = add_api_key(access, "Another", "sk-ant-api03-0123456789abcdefghijklmnopqrstuvwxyz0123456789");
  ASSERT_FALSE(added.has_value());
  EXPECT_EQ(added.error(), "Attribute 'password encoded as UTF-16' is longer than platform limit of 2560 chars");
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(get_api_keys(access).size(), 1u);
}

TEST_F(KeyCommandTest, SetActiveKeyNeedsAKeyWithExactlyThatId) {
  put_store(as_found({{one, two}, "k1"}));
  const auto before = stored();
  for (const char* unknown : {"K2", "k", ""}) {
    auto refused = set_active_key(access, unknown);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "Unknown key.");
    EXPECT_EQ(stored(), before);
  }
  ASSERT_TRUE(set_active_key(access, "k2").has_value());
  EXPECT_EQ(stored(), key_store_to_json({{one, two}, "k2"}));
}

TEST_F(KeyCommandTest, KeyListShowsMaskedKeysAndTheActiveOne) {
  put_store(key_store_to_json(
      {{ApiKey{"k1", "Work", " sk-ant-api03-secret-WXYZ "}, ApiKey{"k2", "Home", "sk-ant-1234"}}, "k2"}));
  const std::vector<KeyView> expected{{"k1", "Work", false, "sk-ant-…WXYZ"}, {"k2", "Home", true, "••••"}};
  EXPECT_EQ(get_api_keys(access), expected);
}

TEST_F(KeyCommandTest, KeyListMarksNoKeyActiveWhileTheFirstIsUsed) {
  put_store(key_store_to_json({{one, two}, "k9"}));
  auto views = get_api_keys(access);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_FALSE(views[0].active || views[1].active);
  EXPECT_EQ(get_active_key(access), "sk-1");
}

TEST_F(KeyCommandTest, UnreadableStoreIsRefusedByEveryCommandAndNeverOverwritten) {
  const std::string unreadable[] = {"", "{}", R"({"active_id":null})", R"({"keys":[]} x)",
                                    R"({"keys":[],"keys":[]})", "[[]]", "\xEF\xBB\xBF{\"keys\":[]}"};
  const std::pair<const char*, std::function<Status()>> commands[] = {
      {"add_api_key", [&] { return add_api_key(access, "Work", "sk-new"); }},
      {"remove_api_key", [&] { return remove_api_key(access, "k1"); }},
      {"set_active_key", [&] { return set_active_key(access, "k1"); }},
      {"set_api_key", [&] { return set_api_key(access, "sk-new"); }},
      {"set_api_key blank", [&] { return set_api_key(access, ""); }},
  };
  for (const auto& text : unreadable) {
    put_store(text);
    put_legacy("sk-legacy");
    for (const auto& [name, command] : commands) {
      auto outcome = command();
      ASSERT_FALSE(outcome.has_value()) << name << " on " << text;
      EXPECT_EQ(outcome.error(), unreadable_error) << name << " on " << text;
    }
    EXPECT_EQ(get_api_keys(access), std::vector<KeyView>{}) << text;
    EXPECT_EQ(get_active_key(access), std::nullopt) << text;
    EXPECT_EQ(stored(), text);
    EXPECT_EQ(legacy(), "sk-legacy");
  }
}

TEST_F(KeyCommandTest, KeyListOfAStoreThatCannotBeReadIsEmpty) {
  put_store("\xFF\xFE{");
  EXPECT_EQ(get_api_keys(access), std::vector<KeyView>{});
  auto added = add_api_key(access, "", "sk");
  ASSERT_FALSE(added.has_value());
  EXPECT_EQ(added.error(), "Could not read key store: Data is not UTF-8 encoded");
}

}  // namespace
}  // namespace orvo::integrations
