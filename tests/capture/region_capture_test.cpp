/*
 * Tests encode_region_capture and encode_fullscreen_capture against FakeScreens monitors that each
 * show a desktop_part slice of one pattern, so every output pixel can be traced back to a desktop
 * point. Each capture's base64 text goes through decoded. It checks the PNG's structure with the
 * zlib-only reader, then decodes it with Qt, and desktop_mismatch compares the pixels. Region
 * coordinates count from the top-left corner of the union of all listed monitors, so monitors at
 * negative positions shift them away from desktop coordinates.
 */
#include "capture/region_capture.h"

#include <gtest/gtest.h>

#include "capture/base64.h"
#include "capture/fullscreen_capture.h"
#include "fake_screens.h"
#include "images.h"
#include "png_reading.h"
#include "qt_png_decoder.h"

namespace orvo::capture {
namespace {

using platform::Monitor;
using test_support::FakeScreens;
using test_support::Pixel;

constexpr Pixel transparent = {0, 0, 0, 0};
// Coverage predicate for desktop_mismatch when every pixel of the image is expected to show the
// desktop.
const auto everywhere = [](std::int64_t, std::int64_t) { return true; };

// Uses EXPECT rather than ASSERT because it returns a value. On any failure it returns an empty
// image, so the caller's size assertions fail instead of reading pixels.
platform::RgbaImage decoded(const Result<std::string>& text) {
  EXPECT_TRUE(text.has_value()) << text.error();
  if (!text) return {};
  const auto png = base64_decode(*text);
  EXPECT_TRUE(png.has_value());
  // This structure check runs independently of Qt, so a file that Qt tolerates but that has bad
  // CRCs or the wrong inflated length still fails here.
  EXPECT_EQ(test_support::png_structure_error(*png), "");
  const auto image = test_support::decode_png(*png);
  EXPECT_TRUE(image.has_value());
  return image.value_or(platform::RgbaImage{});
}

TEST(RegionCapture, CutsTheRectangleFromOneMonitor) {
  FakeScreens screens;
  screens.add({0, 0, 0, 192, 108}, test_support::desktop_part(0, 0, 192, 108));
  // The union and the desktop coincide here, so union (10, 20) is desktop (10, 20), and the 30 x
  // 15 result must match the pattern starting there.
  const platform::RgbaImage image = decoded(encode_region_capture(screens, 10, 20, 30, 15));
  ASSERT_EQ(image.width, 30u);
  ASSERT_EQ(image.height, 15u);
  EXPECT_EQ(test_support::desktop_mismatch(image, 10, 20, 0, everywhere), "");
}

TEST(RegionCapture, RectangleStraddlingTwoMonitorsLeftOfTheOrigin) {
  FakeScreens screens;
  screens.add({0, -192, 0, 192, 108}, test_support::desktop_part(-192, 0, 192, 108));
  screens.add({0, 0, 0, 192, 108}, test_support::desktop_part(0, 0, 192, 108));
  // Union coordinates start at the left monitor: x 190 is desktop x -2.
  const platform::RgbaImage image = decoded(encode_region_capture(screens, 190, 10, 4, 2));
  ASSERT_EQ(image.width, 4u);
  EXPECT_EQ(test_support::desktop_mismatch(image, -2, 10, 0, everywhere), "");
}

TEST(RegionCapture, AreasNoMonitorCoversAndFailedCopiesStayTransparent) {
  FakeScreens screens;
  screens.add({0, 0, 0, 192, 108}, test_support::desktop_part(0, 0, 192, 108));
  screens.add({0, 192, 0, 128, 100}, test_support::desktop_part(192, 0, 128, 100));
  screens.add({0, 180, 108, 64, 20}, std::nullopt);  // its copy fails
  // The union spans x 0 to 320 and y 0 to 128. The region at 180, 90 of 100 x 100 keeps its width
  // (280 is within 320) but is cut to 128 - 90 = 38 rows.
  const platform::RgbaImage image = decoded(encode_region_capture(screens, 180, 90, 100, 100));
  ASSERT_EQ(image.width, 100u);
  ASSERT_EQ(image.height, 38u);  // the union is 128 high: the failed monitor still counts
  // The first monitor shows points with x < 192 and y < 108, and the second shows x >= 192 up to y
  // 100. The failed third monitor (y 108 to 128) and the gap below the second must stay
  // transparent.
  EXPECT_EQ(test_support::desktop_mismatch(
                image, 180, 90, 0, [](std::int64_t x, std::int64_t y) { return y < 108 && (x < 192 || y < 100); }),
            "");
}

TEST(RegionCapture, EveryCopyFailingGivesATransparentImage) {
  FakeScreens screens;
  screens.add({0, 0, 0, 40, 30}, std::nullopt);
  const platform::RgbaImage image = decoded(encode_region_capture(screens, 0, 0, 40, 30));
  // A single monitor whose copy fails still gives a 40 x 30 PNG, entirely transparent, rather than
  // an error.
  EXPECT_EQ(image.pixels, test_support::solid_image(40, 30, transparent).pixels);
}

TEST(RegionCapture, UnreadablePositionDrawsTheMonitorAtZero) {
  FakeScreens screens;
  // Without x and y, the monitor is placed at the union's origin.
  screens.add({0, std::nullopt, std::nullopt, 64, 48}, test_support::desktop_part(0, 0, 64, 48));
  const platform::RgbaImage image = decoded(encode_region_capture(screens, 0, 0, 64, 48));
  EXPECT_EQ(test_support::desktop_mismatch(image, 0, 0, 0, everywhere), "");
}

TEST(RegionCapture, Errors) {
  FakeScreens failing;
  failing.fail_listing("Listing the monitors failed: X error BadWindow");
  EXPECT_EQ(encode_region_capture(failing, 0, 0, 10, 10), fail("Listing the monitors failed: X error BadWindow"));

  FakeScreens none;
  EXPECT_EQ(encode_region_capture(none, 0, 0, 10, 10), fail("No monitor found"));

  FakeScreens one;
  one.add({0, 0, 0, 192, 108}, test_support::desktop_part(0, 0, 192, 108));
  // The one monitor is 192 wide, so a region starting at x 192 lies wholly past the union and
  // clips to nothing. A zero width gives the same error.
  EXPECT_EQ(encode_region_capture(one, 192, 0, 10, 10), fail("Empty region"));
  EXPECT_EQ(encode_region_capture(one, 0, 0, 0, 10), fail("Empty region"));
}

TEST(FullscreenCapture, TakesTheFirstMonitorListedWhole) {
  FakeScreens screens;
  // Variant 9 makes the first-listed monitor's pixels differ from what variant 0 shows at the same
  // desktop points. Matching variant 9 therefore shows which monitor was copied.
  screens.add({0, 192, 0, 128, 100}, test_support::desktop_part(192, 0, 128, 100, 9));  // a secondary listed first
  screens.add({0, 0, 0, 192, 108}, test_support::desktop_part(0, 0, 192, 108));
  const platform::RgbaImage image = decoded(encode_fullscreen_capture(screens));
  EXPECT_EQ(image.pixels, test_support::desktop_part(192, 0, 128, 100, 9).pixels);
  // Only the first monitor is copied; the second is never asked for.
  EXPECT_EQ(screens.copies_made(), 1);
}

TEST(FullscreenCapture, Errors) {
  FakeScreens none;
  EXPECT_EQ(encode_fullscreen_capture(none), fail("No monitor found"));
  FakeScreens failing;
  failing.add({0, 0, 0, 10, 10}, std::nullopt);
  // The error text from FakeScreens::capture_monitor is passed through unchanged.
  EXPECT_EQ(encode_fullscreen_capture(failing), fail("copy failed"));
}

}  // namespace
}  // namespace orvo::capture
