#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvo::platform {

// The path as UTF-8 text for the user and for JSON: what is not valid in the system's own
// encoding (bytes on Linux, UTF-16 on Windows) becomes U+FFFD.
std::string path_text(const std::filesystem::path& path);

// The path that a UTF-8 text names (a line a program printed, a value from a file).
std::filesystem::path path_from_text(std::string_view utf8);

}  // namespace orvo::platform
