#include "integrations/text_trim.h"

#include <array>

namespace orvo::integrations {

namespace {

// Every character with the Unicode White_Space property, as UTF-8. Matching whole encoded
// characters at either end is enough: in valid UTF-8 such a match never starts inside
// another character.
constexpr std::array<std::string_view, 25> white_space = {
    "\t",           "\n",           "\v",           "\f",           "\r",
    " ",            "\u0085",       "\u00A0",       "\u1680",       "\u2000",
    "\u2001",       "\u2002",       "\u2003",       "\u2004",       "\u2005",
    "\u2006",       "\u2007",       "\u2008",       "\u2009",       "\u200A",
    "\u2028",       "\u2029",       "\u202F",       "\u205F",       "\u3000",
};

std::size_t leading_space(std::string_view text) {
  for (auto space : white_space) {
    if (text.starts_with(space)) return space.size();
  }
  return 0;
}

std::size_t trailing_space(std::string_view text) {
  for (auto space : white_space) {
    if (text.ends_with(space)) return space.size();
  }
  return 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  while (auto size = leading_space(text)) text.remove_prefix(size);
  while (auto size = trailing_space(text)) text.remove_suffix(size);
  return text;
}

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

}  // namespace orvo::integrations
