#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace orvo::capture {

// Standard base64 (A-Z, a-z, 0-9, "+", "/"), padded with "=" to a multiple of four
// characters, without line breaks.
std::string base64_encode(std::span<const std::uint8_t> bytes);

// Strict standard base64: canonical "=" padding, the last symbol's spare bits zero, no
// white space. Errors: "Invalid symbol {byte}, offset {offset}." for a byte that is not
// allowed where it stands, "Invalid input length: {symbols}" when the last group holds a
// single symbol, "Invalid last symbol {byte}, offset {offset}." when that symbol has bits
// set that no byte uses, "Invalid padding" when the padding is missing, too long or not
// canonical.
Result<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace orvo::capture
