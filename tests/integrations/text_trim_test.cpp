#include "integrations/text_trim.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo::integrations {
namespace {

TEST(TrimWhiteSpace, RemovesEveryUnicodeWhiteSpaceCharacterAtBothEnds) {
  const char* const white_space[] = {"\t",     "\n",     "\v",     "\f",     "\r",     " ",      "\u0085",
                                     "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
                                     "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u2028",
                                     "\u2029", "\u202F", "\u205F", "\u3000"};
  for (const char* space : white_space) {
    const std::string padded = std::string(space) + "sk" + space + "x" + space + space;
    EXPECT_EQ(trim_white_space(padded), std::string("sk") + space + "x") << "around: " << padded;
    EXPECT_TRUE(is_blank(std::string(space) + space));
  }
}

TEST(TrimWhiteSpace, KeepsCharactersWithoutTheWhiteSpaceProperty) {
  struct Case {
    const char* text;
    const char* trimmed;
  };
  const Case cases[] = {
      {"\u200Bsk\u200B", "\u200Bsk\u200B"},  // zero width space
      {"\uFEFFsk", "\uFEFFsk"},              // byte-order mark
      {"\u180Esk", "\u180Esk"},              // Mongolian vowel separator (no longer white space)
      {"\x1Csk\x1F", "\x1Csk\x1F"},          // information separators
      {" \u00A0a b\u3000", "a b"},
      {"\u00E9", "\u00E9"},                  // shares no prefix with U+0085 or U+00A0
      {"\u2031", "\u2031"},                  // neighbours of U+2028..U+202F
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.text;
  EXPECT_FALSE(is_blank("\u200B"));
  EXPECT_TRUE(is_blank(""));
}

}  // namespace
}  // namespace orvo::integrations
