/*
 * Names the captures folder and saves capture bytes into it under a fresh name based on the
 * millisecond.
 */
#include "capture/captures_folder.h"

#include <string>

#include "platform/own_folder.h"
#include "platform/path_text.h"
#include "platform/paths.h"

namespace orvo::capture {
namespace {

// Saves within one millisecond, or after the clock was set back, meet names taken already.
constexpr std::uint64_t name_attempts = 1000;

}  // namespace

std::filesystem::path captures_folder() { return platform::temp_dir() / "OrvoFramlet"; }

Result<std::filesystem::path> save_capture_file(const std::filesystem::path& folder,
                                                std::span<const std::uint8_t> bytes, std::uint64_t unix_ms) {
  auto directory = platform::OwnFolder::open(folder);
  if (!directory) return fail(directory.error());

  // For example, unix_ms 5000 tries orvofram-5000.png, then orvofram-5001.png, and so on up to
  // 5999.
  for (std::uint64_t attempt = 0; attempt < name_attempts; ++attempt) {
    const std::string name = "orvofram-" + std::to_string(unix_ms + attempt) + ".png";
    auto created = directory->create_file(name, bytes);
    // An error stops the loop, while false means the name is taken and the next one is tried.
    if (!created) return fail(created.error());
    if (*created) return folder / name;
  }
  return fail("The captures folder " + platform::path_text(folder) + " has no free file name for this moment");
}

}  // namespace orvo::capture
