#pragma once

#include <string_view>

namespace orvo::integrations {

// The text without its leading and trailing characters of the Unicode White_Space property.
// The text must be valid UTF-8.
std::string_view trim_white_space(std::string_view text);

// True when nothing is left of the text after trimming.
bool is_blank(std::string_view text);

}  // namespace orvo::integrations
