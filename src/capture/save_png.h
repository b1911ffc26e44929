#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace orvo::capture {

// Milliseconds since 1970-01-01 00:00 UTC; 0 while the clock stands before that.
std::uint64_t unix_time_ms();

// Body of the command `save_png_to_file`: decodes the base64 text (its error messages
// unchanged; nothing is written and no folder created then), saves the bytes as a new file
// in the captures folder and answers its full path, any part of it that is not valid
// UTF-8 replaced by U+FFFD.
Result<std::string> save_png_to_file(std::string_view b64);

}  // namespace orvo::capture
