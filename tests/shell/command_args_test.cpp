#include <gtest/gtest.h>

#include "shell/command_args.h"

namespace orvo::shell {
namespace {

struct IntegerCase {
  const char* json;
  bool is_signed;
  bool accepted;
  int64_t value;
};

class IntegerDecoding : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerDecoding, FollowsTheValueRules) {
  const IntegerCase& c = GetParam();
  Json args = {{"v", Json::parse(c.json)}};
  if (c.is_signed) {
    auto value = read_i32_arg(args, "capture_region", "v");
    ASSERT_EQ(value.has_value(), c.accepted) << c.json;
    if (c.accepted) {
      EXPECT_EQ(*value, c.value);
    }
  } else {
    auto value = read_u32_arg(args, "capture_region", "v");
    ASSERT_EQ(value.has_value(), c.accepted) << c.json;
    if (c.accepted) {
      EXPECT_EQ(*value, static_cast<uint32_t>(c.value));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntegerDecoding,
    ::testing::Values(IntegerCase{"10", true, true, 10}, IntegerCase{"10.0", true, false, 0},
                      IntegerCase{"5.0", true, false, 0}, IntegerCase{"1e1", true, false, 0},
                      IntegerCase{"-2147483648", true, true, -2147483648LL}, IntegerCase{"2147483647", true, true, 2147483647},
                      IntegerCase{"2147483648", true, false, 0}, IntegerCase{"-2147483649", true, false, 0},
                      IntegerCase{"null", true, false, 0}, IntegerCase{"\"10\"", true, false, 0},
                      IntegerCase{"true", true, false, 0}, IntegerCase{"[1]", true, false, 0},
                      IntegerCase{"0", false, true, 0}, IntegerCase{"-1", false, false, 0},
                      IntegerCase{"4294967295", false, true, 4294967295LL}, IntegerCase{"4294967296", false, false, 0},
                      IntegerCase{"18446744073709551616", false, false, 0}, IntegerCase{"3.5", false, false, 0}),
    [](const ::testing::TestParamInfo<IntegerCase>& info) {
      return std::string(info.param.is_signed ? "i32_" : "u32_") + std::to_string(info.index);
    });

TEST(ArgumentMessages, NameWhatWasFoundAndExpected) {
  EXPECT_EQ(read_i32_arg({{"x", 10.0}}, "capture_region", "x").error(), "invalid type: floating point `10.0`, expected i32");
  EXPECT_EQ(read_u32_arg({{"w", 4294967296}}, "capture_region", "w").error(),
            "invalid value: integer `4294967296`, expected u32");
  EXPECT_EQ(read_string_arg({{"key", nullptr}}, "set_api_key", "key").error(), "invalid type: null, expected a string");
  EXPECT_EQ(read_i32_arg(Json::object(), "capture_region", "x").error(), "command capture_region missing required key x");
  EXPECT_EQ(read_i32_arg(Json::array(), "capture_region", "x").error(), "command capture_region missing required key x");
  EXPECT_EQ(invalid_args_message("x", "capture_region", "m"), "invalid args `x` for command `capture_region`: m");
}

TEST(StringDecoding, TakesTheTextUnchanged) {
  EXPECT_EQ(*read_string_arg({{"notes", "  two words \n"}}, "summarize_notes", "notes"), "  two words \n");
}

}  // namespace
}  // namespace orvo::shell
