/*
 * Converts between UTF-8 and UTF-16 by hand. widen repairs the bytes with utf8_lossy, decodes each
 * sequence by its lead byte and splits code points above U+FFFF into surrogate pairs. narrow joins
 * surrogate pairs and encodes UTF-8; an unpaired surrogate is replaced in the lossy entry point
 * and rejected in the exact one.
 */
#include "platform/windows/wide_text.h"

#include <cstdint>

#include "platform/utf8_lossy.h"

namespace orvo::platform {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Receives only non-surrogate code points up to U+10FFFF, giving one to four bytes: U+00E9 gives
// C3 A9.
void append_utf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// Decodes the UTF-16; an unpaired surrogate becomes U+FFFD, or ends the decoding with none.
std::optional<std::string> narrow(std::wstring_view utf16, bool replace_unpaired) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t unit = static_cast<std::uint16_t>(utf16[i]);
    if (is_high_surrogate(unit) && i + 1 < utf16.size() &&
        is_low_surrogate(static_cast<std::uint16_t>(utf16[i + 1]))) {
      const char32_t low = static_cast<std::uint16_t>(utf16[++i]);
      // The pair D83D DE00 gives 0x10000 + 0x3D*1024 + 0x200 = U+1F600.
      append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
      if (!replace_unpaired) return std::nullopt;
      append_utf8(out, replacement);
    } else {
      append_utf8(out, unit);
    }
  }
  return out;
}

}  // namespace

std::wstring widen(std::string_view utf8) {
  const std::string valid = utf8_lossy(utf8);
  std::wstring out;
  out.reserve(valid.size());
  for (std::size_t i = 0; i < valid.size();) {
    const auto lead = static_cast<unsigned char>(valid[i]);
    // After utf8_lossy the text is well-formed, so the lead byte alone gives the length and every
    // continuation byte is present.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) code_point = code_point << 6 | (valid[i + k] & 0x3F);
    i += length;
    if (code_point >= 0x10000) {
      out += static_cast<wchar_t>(0xD800 + ((code_point - 0x10000) >> 10));
      out += static_cast<wchar_t>(0xDC00 + ((code_point - 0x10000) & 0x3FF));
    } else {
      out += static_cast<wchar_t>(code_point);
    }
  }
  return out;
}

// With replacement on, narrow never returns none, so the dereference always has a value.
std::string narrow_lossy(std::wstring_view utf16) { return *narrow(utf16, true); }

std::optional<std::string> narrow_exact(std::wstring_view utf16) { return narrow(utf16, false); }

}  // namespace orvo::platform
