/*
 * Tests frozen_picture, which paints a frozen frame's monitor copies into one opaque picture
 * covering the overlay area. Each layout builds a FrozenFrame whose copies are the monitors' parts
 * of a test desktop pattern, or errors for failed copies. picture_mismatch then checks every
 * pixel: it must show the pattern where a copied monitor lies, and opaque black in gaps and over
 * failed monitors.
 */
#include "capture/frozen_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "images.h"

namespace orvo::capture {
namespace {

// name labels failures, and monitors give both the frame's list and the picture area.
struct Layout {
  std::string name;
  std::vector<platform::Monitor> monitors;
  // The monitors whose copy failed when the screens were frozen.
  std::vector<std::uint64_t> failed = {};
};

// The first pixel of the picture unlike the desktop (or unlike black where no copied monitor
// shows the desktop), as text; empty when all match.
std::string picture_mismatch(const QImage& picture, const DesktopRect& area, const Layout& layout) {
  // Picture pixel (x, y) sits at desktop (area.left + x, area.top + y). With the monitor at -30,
  // picture column 0 is desktop column -30. The sums are done in 64 bits so that they cannot
  // overflow.
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const std::int64_t desktop_x = std::int64_t{area.left} + x, desktop_y = std::int64_t{area.top} + y;
      bool shown = false;
      for (const platform::Monitor& monitor : layout.monitors) {
        // A failed monitor is skipped, so its rectangle is expected black unless another copied
        // monitor covers it.
        if (std::ranges::find(layout.failed, monitor.id) != layout.failed.end()) continue;
        shown = shown || (desktop_x >= *monitor.x && desktop_x < *monitor.x + std::int64_t{*monitor.width} &&
                          desktop_y >= *monitor.y && desktop_y < *monitor.y + std::int64_t{*monitor.height});
      }
      const test_support::Pixel want = shown ? test_support::desktop_pattern(desktop_x, desktop_y)
                                             : test_support::Pixel{0, 0, 0, 255};
      const QRgb got = picture.pixel(x, y);
      // Alpha must be 255 whatever the pattern's alpha, because the picture is opaque.
      if (qRed(got) != want[0] || qGreen(got) != want[1] || qBlue(got) != want[2] || qAlpha(got) != 255) {
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(qRed(got)) + " " +
               std::to_string(qGreen(got)) + " " + std::to_string(qBlue(got)) + " " + std::to_string(qAlpha(got));
      }
    }
  }
  return {};
}

TEST(FrozenPicture, ShowsEveryCopiedMonitorWhereItLiesAndBlackElsewhere) {
  const std::vector<Layout> layouts = {
      {"one monitor", {{1, 0, 0, 40, 24}}},
      {"side by side, the second shorter", {{1, 0, 0, 32, 24}, {2, 32, 0, 20, 12}}},
      {"left of the origin and lower", {{1, -30, 10, 30, 20}, {2, 0, 0, 25, 16}}},
      {"stacked, the lower one narrower", {{1, 5, 0, 40, 10}, {2, 5, 10, 30, 14}}},
      {"a copy that failed", {{1, 0, 0, 20, 20}, {2, 20, 0, 20, 20}}, {2}},
  };
  for (const Layout& layout : layouts) {
    // copies starts empty and gets one entry per monitor, in listing order.
    FrozenFrame frame{layout.monitors, {}};
    for (const platform::Monitor& monitor : layout.monitors) {
      if (std::ranges::find(layout.failed, monitor.id) != layout.failed.end()) {
        frame.copies.emplace_back(monitor.id, fail("copy failed"));
        continue;
      }
      frame.copies.emplace_back(monitor.id, std::make_shared<const platform::RgbaImage>(test_support::desktop_part(
                                                *monitor.x, *monitor.y, *monitor.width, *monitor.height)));
    }
    // All sizes here are readable, so overlay_union is simply the bounding box. For example, in
    // the stacked layout, columns 35 to 44 of rows 10 to 23 lie outside both monitors and must be
    // black.
    const DesktopRect area = overlay_union(layout.monitors);
    const QImage picture = frozen_picture(frame, area);
    ASSERT_EQ(picture.size(), QSize(area.width, area.height)) << layout.name;
    // Opaque, in the backing store's own layout: painted with a plain copy.
    EXPECT_EQ(picture.format(), QImage::Format_RGB32) << layout.name;
    EXPECT_EQ(picture_mismatch(picture, area, layout), "") << layout.name;
  }
}

}  // namespace
}  // namespace orvo::capture
