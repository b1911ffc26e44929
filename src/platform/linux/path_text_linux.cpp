/*
 * Linux paths are bytes: text going out is made UTF-8 lossily, and text coming in is used
 * unchanged.
 */
#include "platform/path_text.h"

#include "platform/utf8_lossy.h"

namespace orvo::platform {

std::string path_text(const std::filesystem::path& path) { return utf8_lossy(path.native()); }

std::filesystem::path path_from_text(std::string_view utf8) { return std::filesystem::path(std::string(utf8)); }

}  // namespace orvo::platform
