#pragma once

#include <cstdint>
#include <span>

#include "platform/result.h"
#include "platform/screen_source.h"

namespace orvo::capture {

// The smallest rectangle holding every monitor, in physical pixels of the virtual desktop.
// Width and height are at least 1.
struct DesktopRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  friend bool operator==(const DesktopRect&, const DesktopRect&) = default;
};

// The overlay's count: an unreadable x or y is 0, an unreadable width 1920, an unreadable
// height 1080. Sums wrap around in 32 bits.
std::int32_t overlay_right_edge(const platform::Monitor& monitor);
std::int32_t overlay_bottom_edge(const platform::Monitor& monitor);

// Where the overlay window goes. No monitor (the caller passes none when the listing
// failed too) gives 1920 x 1080 at (0, 0).
DesktopRect overlay_union(std::span<const platform::Monitor> monitors);

// The capture's count: every unreadable value is 0. Left and top are counted as the
// overlay counts them, so the overlay page's coordinates land where the user saw them.
std::int32_t monitor_right_edge(const platform::Monitor& monitor);
std::int32_t monitor_bottom_edge(const platform::Monitor& monitor);

// The canvas a capture composes; "No monitor found" for an empty list.
Result<DesktopRect> capture_union(std::span<const platform::Monitor> monitors);

// a - b in 32-bit signed arithmetic with wrap-around.
std::int32_t wrapping_difference(std::int32_t a, std::int32_t b);

}  // namespace orvo::capture
