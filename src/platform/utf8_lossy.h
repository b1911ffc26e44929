#pragma once

#include <string>
#include <string_view>

namespace orvo::platform {

// The bytes as UTF-8 text: each maximal invalid subsequence becomes one U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace orvo::platform
