/*
 * Computes the bounding rectangle of the monitors in two counts, which differ only in the defaults
 * for unreadable sizes. All edge arithmetic is done in unsigned 32 bits and cast back to signed,
 * so sums and differences wrap around instead of overflowing a signed value.
 */
#include "capture/monitor_union.h"

#include <algorithm>

namespace orvo::capture {
namespace {

std::int32_t wrapping_sum(std::int32_t a, std::uint32_t b) {
  // For example, wrapping_sum(INT32_MAX, 1) gives INT32_MIN.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + b);
}

// Both unions fold the monitors the same way and differ only in how they count the right
// and bottom edges.
template <typename RightEdge, typename BottomEdge>
DesktopRect fold_union(std::span<const platform::Monitor> monitors, RightEdge right_edge, BottomEdge bottom_edge) {
  // Both callers return early on an empty list, so front() always exists here.
  const platform::Monitor& first = monitors.front();
  std::int32_t left = first.x.value_or(0);
  std::int32_t top = first.y.value_or(0);
  std::int32_t right = right_edge(first);
  std::int32_t bottom = bottom_edge(first);
  for (const platform::Monitor& monitor : monitors.subspan(1)) {
    left = std::min(left, monitor.x.value_or(0));
    top = std::min(top, monitor.y.value_or(0));
    right = std::max(right, right_edge(monitor));
    bottom = std::max(bottom, bottom_edge(monitor));
  }
  // Each size is clamped to at least 1. For example, monitors at x 0 (width 1920) and x 1920
  // (width 2560) give left 0, right 4480 and width 4480, and a single monitor of width 0 still
  // gives width 1.
  return {left, top, std::max(wrapping_difference(right, left), 1), std::max(wrapping_difference(bottom, top), 1)};
}

}  // namespace

std::int32_t wrapping_difference(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t overlay_right_edge(const platform::Monitor& monitor) {
  return wrapping_sum(monitor.x.value_or(0), monitor.width.value_or(1920));
}

std::int32_t overlay_bottom_edge(const platform::Monitor& monitor) {
  return wrapping_sum(monitor.y.value_or(0), monitor.height.value_or(1080));
}

DesktopRect overlay_union(std::span<const platform::Monitor> monitors) {
  // The same size the overlay assumes for a monitor whose size cannot be read.
  if (monitors.empty()) return {0, 0, 1920, 1080};
  return fold_union(monitors, overlay_right_edge, overlay_bottom_edge);
}

std::int32_t monitor_right_edge(const platform::Monitor& monitor) {
  return wrapping_sum(monitor.x.value_or(0), monitor.width.value_or(0));
}

std::int32_t monitor_bottom_edge(const platform::Monitor& monitor) {
  return wrapping_sum(monitor.y.value_or(0), monitor.height.value_or(0));
}

Result<DesktopRect> capture_union(std::span<const platform::Monitor> monitors) {
  // The capture has no fallback size, so an empty list is an error.
  if (monitors.empty()) return fail("No monitor found");
  return fold_union(monitors, monitor_right_edge, monitor_bottom_edge);
}

}  // namespace orvo::capture
