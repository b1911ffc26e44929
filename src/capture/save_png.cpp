/*
 * Decodes base64 PNG text and saves the bytes as a new file in the captures folder, passing the
 * current time in milliseconds to the saver, then answers the saved path as text.
 */
#include "capture/save_png.h"

#include <chrono>

#include "capture/base64.h"
#include "capture/captures_folder.h"
#include "platform/path_text.h"

namespace orvo::capture {

std::uint64_t unix_time_ms() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
  // A clock set before 1970 gives a negative count, which would wrap when cast to unsigned.
  return ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
}

Result<std::string> save_png_to_file(std::string_view b64) {
  auto bytes = base64_decode(b64);
  if (!bytes) return fail(bytes.error());
  auto path = save_capture_file(captures_folder(), *bytes, unix_time_ms());
  if (!path) return fail(path.error());
  return platform::path_text(*path);
}

}  // namespace orvo::capture
