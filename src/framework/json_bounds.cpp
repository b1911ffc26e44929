#include "framework/json_bounds.h"

#include <algorithm>

namespace orvo::framework {
namespace {

// The value of the four hexadecimal digits at `at`, or -1.
int hex4(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return -1;
    // The digits are read from the most significant down: "00e9" gives 0, 0, 14 and then 233.
    value = value * 16 + digit;
  }
  return value;
}

bool is_high_surrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code unit of a \u escape starting at `at` (the reverse solidus), or -1.
int escaped_unit(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  return hex4(text, at + 2);
}

}  // namespace

std::size_t json_nesting_depth(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // Returns at the first bracket past the limit: with limit 2, "[[[" returns 3 there and never
      // looks at the rest of the text.
      if (deepest > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

bool within_json_bounds(std::string_view text, std::size_t limit) {
  return text.find('\0') == std::string_view::npos && json_nesting_depth(text, limit) <= limit;
}

void replace_lone_surrogate_escapes(std::string& text) {
  static constexpr std::string_view replacement = "\\ufffd";
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!in_string) {
      in_string = c == '"';
      continue;
    }
    if (c == '"') {
      in_string = false;
      continue;
    }
    if (c != '\\') continue;
    const int unit = escaped_unit(text, i);
    if (unit < 0) {
      ++i;  // another escape: the character after the reverse solidus is not a delimiter
      continue;
    }
    // A high escape followed at once by a low one (six characters on) is a valid pair;
    // escaped_unit gives -1 for anything else there, and -1 is no surrogate.
    if (is_high_surrogate(unit) && is_low_surrogate(escaped_unit(text, i + 6))) {
      // Eleven here plus the loop's own step moves past both six-character escapes.
      i += 11;  // a whole pair
    } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
      text.replace(i, replacement.size(), replacement);
      i += 5;
    } else {
      i += 5;
    }
  }
}

}  // namespace orvo::framework
