#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/result.h"

namespace orvo::capture {

// "OrvoFramlet" in the user's temporary folder.
std::filesystem::path captures_folder();

// Writes `bytes` as a new file "orvofram-{unix_ms}.png" in `folder` and returns its path.
// The folder (and any missing parent) is created when missing, the folder itself with mode
// 0700. The temporary folder is shared with other users, so the folder must be a real
// directory owned by this user, never a symbolic link, and the file is created exclusively
// without following links: an existing name is never overwritten (the next free
// millisecond's name is taken instead), and a failed write removes the file again.
Result<std::filesystem::path> save_capture_file(const std::filesystem::path& folder,
                                                std::span<const std::uint8_t> bytes, std::uint64_t unix_ms);

}  // namespace orvo::capture
