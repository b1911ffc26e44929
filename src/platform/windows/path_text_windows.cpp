/*
 * Converts between paths and UTF-8 text with the wide-text helpers; an unpaired surrogate in a
 * path becomes U+FFFD.
 */
#include "platform/path_text.h"

#include "platform/windows/wide_text.h"

namespace orvo::platform {

std::string path_text(const std::filesystem::path& path) { return narrow_lossy(path.native()); }

std::filesystem::path path_from_text(std::string_view utf8) { return std::filesystem::path(widen(utf8)); }

}  // namespace orvo::platform
