#include "platform/utf8_lossy.h"

#include <cstdint>

namespace orvo::platform {
namespace {

struct SequenceRule {
  std::size_t length;                    // 0: the byte cannot start a sequence
  std::uint8_t second_low, second_high;  // the second byte's range narrows for some lead bytes
};

// Well-formed sequences (The Unicode Standard, table 3-7): no overlong forms, no
// surrogates, nothing above U+10FFFF.
SequenceRule rule_for(std::uint8_t lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead >= 0xc2 && lead <= 0xdf) return {2, 0x80, 0xbf};
  if (lead == 0xe0) return {3, 0xa0, 0xbf};
  if (lead == 0xed) return {3, 0x80, 0x9f};
  if (lead >= 0xe1 && lead <= 0xef) return {3, 0x80, 0xbf};
  if (lead == 0xf0) return {4, 0x90, 0xbf};
  if (lead >= 0xf1 && lead <= 0xf3) return {4, 0x80, 0xbf};
  if (lead == 0xf4) return {4, 0x80, 0x8f};
  return {0, 0, 0};
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    const SequenceRule rule = rule_for(lead);
    std::size_t valid = rule.length == 0 ? 0 : 1;
    while (valid > 0 && valid < rule.length && at + valid < bytes.size()) {
      const auto next = static_cast<std::uint8_t>(bytes[at + valid]);
      const std::uint8_t low = valid == 1 ? rule.second_low : 0x80;
      const std::uint8_t high = valid == 1 ? rule.second_high : 0xbf;
      if (next < low || next > high) break;
      ++valid;
    }
    if (valid > 0 && valid == rule.length) {
      text.append(bytes.substr(at, valid));
      at += valid;
    } else {
      text.append("\xEF\xBF\xBD");
      at += valid == 0 ? 1 : valid;
    }
  }
  return text;
}

}  // namespace orvo::platform
