#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvo::platform {

// UTF-8 to the UTF-16 that the W functions take; invalid UTF-8 becomes U+FFFD.
std::wstring widen(std::string_view utf8);

// UTF-16 to UTF-8 with every unpaired surrogate replaced by U+FFFD.
std::string narrow_lossy(std::wstring_view utf16);

// UTF-16 to UTF-8, or none when the text holds an unpaired surrogate.
std::optional<std::string> narrow_exact(std::wstring_view utf16);

}  // namespace orvo::platform
