/*
 * Tests how monitor rectangles combine into one desktop rectangle. overlay_union always gives an
 * area for the overlay window: an unreadable width or height counts as 1920 or 1080, and an empty
 * list falls back to 1920 x 1080. capture_union counts an unreadable size as 0 and fails when no
 * monitor is found. Both treat an unreadable position as 0, compute edges with 32-bit wraparound,
 * and raise a width or height below 1 to 1.
 */
#include "capture/monitor_union.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace orvo::capture {
namespace {

using platform::Monitor;
// An alias so that the missing fields in the cases below read as unreadable.
constexpr std::nullopt_t unreadable = std::nullopt;

Monitor monitor(std::optional<std::int32_t> x, std::optional<std::int32_t> y, std::optional<std::uint32_t> width,
                std::optional<std::uint32_t> height) {
  // Every monitor gets id 0, because the union rules do not look at ids.
  return {0, x, y, width, height};
}

struct UnionCase {
  const char* name;
  std::vector<Monitor> monitors;
  DesktopRect overlay;
  // Only the capture side is a Result, since only it can fail.
  Result<DesktopRect> capture;
};

// The overlay window and the capture canvas count the same monitors, side by side: they
// agree on left and top, and differ where a width or height cannot be read.
TEST(MonitorUnion, OverlayAndCaptureRulesSideBySide) {
  // Left is the least left and right the greatest right edge. For the second case, -1920 to 2560
  // gives width 4480, and the taller monitor gives height 1440.
  const std::vector<UnionCase> cases = {
      {"one monitor", {monitor(0, 0, 2560, 1440)}, {0, 0, 2560, 1440}, DesktopRect{0, 0, 2560, 1440}},
      {"a monitor left of the origin takes the empty area below the smaller one",
       {monitor(-1920, 0, 1920, 1080), monitor(0, 0, 2560, 1440)},
       {-1920, 0, 4480, 1440},
       DesktopRect{-1920, 0, 4480, 1440}},
      {"monitors of different heights side by side",
       {monitor(0, 0, 1920, 1080), monitor(1920, 0, 1280, 1024)},
       {0, 0, 3200, 1080},
       DesktopRect{0, 0, 3200, 1080}},
      {"unreadable width: 1920 for the overlay, 0 (raised to 1) for the capture",
       {monitor(100, 50, unreadable, 900)},
       {100, 50, 1920, 900},
       DesktopRect{100, 50, 1, 900}},
      {"unreadable height", {monitor(0, 0, 800, unreadable)}, {0, 0, 800, 1080}, DesktopRect{0, 0, 800, 1}},
      {"unreadable position counts as 0",
       {monitor(unreadable, unreadable, 1920, 1080), monitor(1920, unreadable, 1280, 1024)},
       {0, 0, 3200, 1080},
       DesktopRect{0, 0, 3200, 1080}},
      {"an unreadable size inside a wider union does not widen it",
       {monitor(0, 0, 3000, 2000), monitor(200, 100, unreadable, unreadable)},
       {0, 0, 3000, 2000},
       DesktopRect{0, 0, 3000, 2000}},
      {"zero size raised to 1", {monitor(10, 20, 0, 0)}, {10, 20, 1, 1}, DesktopRect{10, 20, 1, 1}},
      {"a right edge that wraps negative loses the comparison",
       {monitor(INT32_MAX - 500, 0, 1000, 100), monitor(0, 0, 100, 100)},
       {0, 0, 100, 100},
       DesktopRect{0, 0, 100, 100}},
      {"a width that wraps negative is raised to 1",
       {monitor(INT32_MIN, 0, 10, 10), monitor(INT32_MAX - 647, 0, 600, 10)},
       {INT32_MIN, 0, 1, 10},
       DesktopRect{INT32_MIN, 0, 1, 10}},
      {"no monitor: the overlay falls back to 1920 x 1080", {}, {0, 0, 1920, 1080}, fail("No monitor found")},
  };
  for (const UnionCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(overlay_union(c.monitors), c.overlay);
    EXPECT_EQ(capture_union(c.monitors), c.capture);
  }
}

TEST(MonitorUnion, EdgesWrapAroundIn32Bits) {
  // The right edge is INT32_MAX + 1, which wraps to INT32_MIN. The overlay's bottom adds its
  // fallback 1080 and wraps to INT32_MIN + 1079, while the capture's bottom adds 0 and stays
  // INT32_MAX.
  const Monitor far_right = monitor(INT32_MAX, INT32_MAX, 1, unreadable);
  EXPECT_EQ(overlay_right_edge(far_right), INT32_MIN);
  EXPECT_EQ(monitor_right_edge(far_right), INT32_MIN);
  EXPECT_EQ(overlay_bottom_edge(far_right), INT32_MIN + 1079);
  EXPECT_EQ(monitor_bottom_edge(far_right), INT32_MAX);
  EXPECT_EQ(wrapping_difference(INT32_MIN, 1), INT32_MAX);
}

}  // namespace
}  // namespace orvo::capture
