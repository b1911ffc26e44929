#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/result.h"

namespace orvo::platform {

// 8-bit red, green, blue, alpha per pixel; rows top to bottom with no padding between them.
struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

// Screen copies are shared, not copied: a frozen frame hands the same pixels to every
// reader, and a 4K copy is 33 MB.
using SharedImage = std::shared_ptr<const RgbaImage>;

// One monitor as the system enumerates it, in physical pixels of the virtual desktop.
// A value the system could not read is empty: the overlay and the capture count such
// values differently, so the source does not guess one.
struct Monitor {
  std::uint64_t id = 0;  // names the monitor to capture_monitor; means nothing to callers
  std::optional<std::int32_t> x;
  std::optional<std::int32_t> y;
  std::optional<std::uint32_t> width;
  std::optional<std::uint32_t> height;
};

// The system's monitors and copies of what they show. Errors carry the platform's message.
// Implementations may be called from several threads.
class ScreenSource {
 public:
  virtual ~ScreenSource() = default;

  // The monitors in the system's enumeration order (possibly none).
  virtual Result<std::vector<Monitor>> list_monitors() = 0;

  // The monitor's whole current contents, width x height pixels, every alpha byte 255.
  virtual Result<SharedImage> capture_monitor(const Monitor& monitor) = 0;
};

// The screens of the desktop session this process runs in.
Result<std::unique_ptr<ScreenSource>> open_system_screens();

}  // namespace orvo::platform
