/*
 * Tests the key store JSON reader and writer. Parameterized cases give json_parse_key_store texts
 * it must accept, each with the KeyStore it must produce, and texts it must refuse with no value.
 * Plain tests fix the writer's exact compact output and its string escaping through
 * append_json_string. A last test checks that writing and then reading returns the same store.
 */
#include "integrations/key_store_json.h"
#include "key_store_printing.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo::integrations {
namespace {

using namespace std::string_literals;

// One accepted text and the store it must parse to; name also names the generated test, so it may
// hold only letters, digits and underscores.
struct ReadableCase {
  const char* name;
  std::string text;
  KeyStore store;
};
ORVO_PRINT_CASE_NAME(ReadableCase)

class ReadableText : public ::testing::TestWithParam<ReadableCase> {};

TEST_P(ReadableText, ReadsTheRecords) {
  auto store = json_parse_key_store(GetParam().text);
  ASSERT_TRUE(store.has_value()) << GetParam().text;
  EXPECT_EQ(*store, GetParam().store);
}

// Records shared by the cases below, given as id, label and key in that order.
const ApiKey first{"k1", "Work", "sk-1"};
const ApiKey second{"k2", "Home", "sk-2"};

// An object form needs keys, while active_id is optional (null or string) and members come in any
// order. Unknown members are skipped whatever they hold, even when they contain a member named
// keys. A two-element array [keys, active_id] also works. Each key is an object or a three-string
// array in either form. Names match after unescaping, surrogate pairs join, and texts stay
// untrimmed even when empty.
INSTANTIATE_TEST_SUITE_P(
    KeyStoreReader, ReadableText,
    ::testing::Values(
        ReadableCase{"EmptyStoreAsWritten", R"({"keys":[],"active_id":null})", {}},
        ReadableCase{"OnlyKeys", R"({"keys":[]})", {}},
        ReadableCase{"Full",
                     R"({"keys":[{"id":"k1","label":"Work","key":"sk-1"},{"id":"k2","label":"Home","key":"sk-2"}],"active_id":"k2"})",
                     {{first, second}, "k2"}},
        ReadableCase{"MembersInAnyOrder", R"({"active_id":"k9","keys":[{"key":"sk-1","label":"Work","id":"k1"}]})",
                     {{first}, "k9"}},
        ReadableCase{"ArrayForms", R"([[["k1","Work","sk-1"],{"id":"k2","label":"Home","key":"sk-2"}],"k1"])",
                     {{first, second}, "k1"}},
        ReadableCase{"ArrayFormEmpty", R"([[],null])", {}},
        ReadableCase{"KeyArrayInObjectStore", R"({"keys":[["k1","Work","sk-1"]]})", {{first}, std::nullopt}},
        ReadableCase{"OtherMembersSkippedWhateverTheirValue",
                     R"({"x":{"keys":1,"keys":{"active_id":[]}},"keys":[{"id":"k1","extra":[true,false,null,-1.5e300,{"id":2}],"label":"Work","key":"sk-1","keys":"no"}],"y":18446744073709551616,"y":null})",
                     {{first}, std::nullopt}},
        ReadableCase{"MemberNamesComparedAfterUnescaping", R"({"k\u0065ys":[{"\u0069d":"k1","label":"Work","ke\u0079":"sk-1"}],"active\u005fid":"k1"})",
                     {{first}, "k1"}},
        ReadableCase{"JsonWhiteSpaceAround", " \t\r\n{ \"keys\" : [ ] , \"active_id\" : null }\n\t ", {}},
        ReadableCase{"EscapesAndNonAscii",
                     R"({"keys":[{"id":"\"\\\/\b\f\n\r\t\u0001","label":"Tëst ключ 😀 \ud83d\udd11","key":"\u00e9"}]})",
                     {{ApiKey{"\"\\/\b\f\n\r\t\x01", "Tëst ключ 😀 🔑", "é"}}, std::nullopt}},
        ReadableCase{"TextsTakenAsStored", R"({"keys":[{"id":"","label":"  ","key":"  sk  "},{"id":"","label":"","key":""}],"active_id":""})",
                     {{ApiKey{"", "  ", "  sk  "}, ApiKey{"", "", ""}}, ""}}),
    [](const auto& info) { return info.param.name; });

struct UnreadableCase {
  const char* name;
  std::string text;
};
ORVO_PRINT_CASE_NAME(UnreadableCase)

class UnreadableText : public ::testing::TestWithParam<UnreadableCase> {};

// Covers top values that are neither an object nor a two-element array, and keys that are missing,
// null or an object. A non-string active_id and any known member given twice, even once escaped,
// are refused. So are keys of the wrong shape or with null fields, text after the value, and
// whitespace other than space, tab, CR and LF. Malformed JSON is refused too.
TEST_P(UnreadableText, IsRefused) { EXPECT_FALSE(json_parse_key_store(GetParam().text).has_value()) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(
    KeyStoreReader, UnreadableText,
    ::testing::Values(
        UnreadableCase{"Empty", ""}, UnreadableCase{"Blank", " \n\t "}, UnreadableCase{"Null", "null"},
        UnreadableCase{"String", R"("keys")"}, UnreadableCase{"EmptyObject", "{}"},
        UnreadableCase{"OnlyNullActiveId", R"({"active_id":null})"},
        UnreadableCase{"KeysNull", R"({"keys":null})"}, UnreadableCase{"KeysObject", R"({"keys":{}})"},
        UnreadableCase{"KeysNameInOtherCase", R"({"Keys":[]})"},
        UnreadableCase{"ActiveIdNumber", R"({"keys":[],"active_id":5})"},
        UnreadableCase{"ActiveIdArray", R"({"keys":[],"active_id":[]})"},
        UnreadableCase{"KeysTwice", R"({"keys":[],"keys":[]})"},
        UnreadableCase{"KeysTwiceOnceEscaped", R"({"keys":[],"k\u0065ys":[]})"},
        UnreadableCase{"ActiveIdTwice", R"({"keys":[],"active_id":null,"active_id":null})"},
        UnreadableCase{"KeyWithoutSecret", R"({"keys":[{"id":"k1","label":"Work"}]})"},
        UnreadableCase{"KeyLabelNull", R"({"keys":[{"id":"k1","label":null,"key":"sk-1"}]})"},
        UnreadableCase{"KeyIdNumber", R"({"keys":[{"id":1,"label":"Work","key":"sk-1"}]})"},
        UnreadableCase{"KeyIdTwice", R"({"keys":[{"id":"k1","id":"k1","label":"Work","key":"sk-1"}]})"},
        UnreadableCase{"KeySecretTwice", R"({"keys":[{"id":"k1","label":"Work","key":"a","key":"b"}]})"},
        UnreadableCase{"KeyElementString", R"({"keys":["sk-1"]})"},
        UnreadableCase{"KeyElementNull", R"({"keys":[null]})"},
        UnreadableCase{"KeyArrayTooShort", R"([[["k1","Work"]],null])"},
        UnreadableCase{"KeyArrayTooLong", R"([[["k1","Work","sk-1","x"]],null])"},
        UnreadableCase{"KeyArrayWithNull", R"([[["k1","Work",null]],null])"},
        UnreadableCase{"StoreArrayTooShort", R"([[]])"}, UnreadableCase{"StoreArrayEmpty", R"([])"},
        UnreadableCase{"StoreArrayTooLong", R"([[],null,null])"},
        UnreadableCase{"StoreArrayActiveIdNumber", R"([[],1])"},
        UnreadableCase{"StoreArrayKeysNull", R"([null,null])"},
        UnreadableCase{"AnythingAfterTheValue", R"({"keys":[]} x)"},
        UnreadableCase{"SecondValue", R"({"keys":[]}{"keys":[]})"},
        UnreadableCase{"ExtraClosingBrace", R"({"keys":[]}})"},
        UnreadableCase{"NulAfterTheValue", R"({"keys":[]})"s + '\0' + "junk"},
        UnreadableCase{"ByteOrderMark", "\xEF\xBB\xBF{\"keys\":[]}"},
        UnreadableCase{"VerticalTabBefore", "\v{\"keys\":[]}"},
        UnreadableCase{"FormFeedAfter", "{\"keys\":[]}\f"},
        UnreadableCase{"NoBreakSpaceAfter", "{\"keys\":[]}\u00A0"},
        UnreadableCase{"TrailingComma", R"({"keys":[],})"},
        UnreadableCase{"SingleQuotes", R"({'keys':[]})"},
        UnreadableCase{"Comment", R"({"keys":[]}/**/)"},
        UnreadableCase{"Unterminated", R"({"keys":[{"id":"k1","label":"Work","key":"sk-1"})"},
        UnreadableCase{"InvalidUtf8InString", "{\"keys\":[],\"x\":\"\xFF\"}"},
        UnreadableCase{"LoneSurrogateEscape", R"({"keys":[],"active_id":"\ud800"})"},
        UnreadableCase{"RawControlCharacterInString", "{\"keys\":[],\"active_id\":\"a\tb\"}"},
        UnreadableCase{"NaN", R"({"keys":[],"x":NaN})"},
        UnreadableCase{"DeepUnclosedSkippedValue", R"({"keys":[],"x":)" + std::string(100000, '[')}),
    [](const auto& info) { return info.param.name; });

// Writes no spaces, keys before active_id, and each key as id, label, key. An absent active_id is
// written as null, so the empty store gives the EmptyStoreAsWritten text.
TEST(KeyStoreWriter, WritesTheCompactFormInFieldOrder) {
  EXPECT_EQ(key_store_to_json({}), R"({"keys":[],"active_id":null})");
  EXPECT_EQ(key_store_to_json({{first, second}, "k2"}),
            R"({"keys":[{"id":"k1","label":"Work","key":"sk-1"},{"id":"k2","label":"Home","key":"sk-2"}],"active_id":"k2"})");
}

TEST(KeyStoreWriter, EscapesOnlyWhatJsonRequires) {
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"\"", R"("\"")"},
      {"\\", R"("\\")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {"\x01\x0b\x1f"s + '\0', R"("\u0001\u000b\u001f\u0000")"},
      {"/ \x7F", "\"/ \x7F\""},
      {"é ключ 😀 \u2028", "\"é ключ 😀 \u2028\""},
  };
  for (const auto& c : cases) {
    std::string out;
    append_json_string(out, c.text);
    EXPECT_EQ(out, c.written);
  }
}

// Quotes, backslashes, control characters, non-ASCII text and empty strings all survive a write
// followed by a read.
TEST(KeyStoreWriter, WhatItWritesReadsBackUnchanged) {
  const KeyStore store{{ApiKey{"k1\"\\", "Tëst\n\x01 😀 \u2028", "sk-\u00e9\t/"}, ApiKey{"", "", ""}}, "k1\"\\"};
  EXPECT_EQ(json_parse_key_store(key_store_to_json(store)), store);
}

}  // namespace
}  // namespace orvo::integrations
