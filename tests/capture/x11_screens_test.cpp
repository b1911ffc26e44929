// Runs in a private X session with two monitors of different sizes side by side (see
// CMakeLists.txt): LEFT 1920x1080+0+0 and RIGHT 1280x1024+1920+0 on a 3200x1080 screen.

#include <gtest/gtest.h>

#include "capture/base64.h"
#include "capture/freezable_screens.h"
#include "capture/fullscreen_capture.h"
#include "capture/region_capture.h"
#include "images.h"
#include "qt_png_decoder.h"
#include "platform/linux/xcb_screen_source.h"
#include "root_painter.h"

namespace orvo {
namespace {

using platform::Monitor;

const auto everywhere = [](std::int64_t, std::int64_t) { return true; };

class X11Screens : public ::testing::Test {
 protected:
  // The painter connects first, so the root already has its painted background before the screen
  // source lists monitors.
  void SetUp() override {
    auto painter = test_support::RootPainter::connect();
    ASSERT_TRUE(painter.has_value()) << painter.error();
    painter_ = *std::move(painter);
    auto screens = platform::XcbScreenSource::connect();
    ASSERT_TRUE(screens.has_value()) << screens.error();
    screens_ = *std::move(screens);
    auto monitors = screens_->list_monitors();
    ASSERT_TRUE(monitors.has_value()) << monitors.error();
    // left_ and right_ depend on the source's listing order, which
    // ListsTheRandrMonitorsInEnumerationOrder pins down.
    ASSERT_EQ(monitors->size(), 2u) << "needs the two-monitor session";
    left_ = (*monitors)[0];
    right_ = (*monitors)[1];
  }

  // The whole screen shows desktop_pattern(variant).
  void show(std::uint8_t variant) {
    // Each test paints a different variant, so pixels left over from an earlier test cannot match.
    const auto painted =
        painter_->paint(test_support::desktop_part(0, 0, painter_->width(), painter_->height(), variant), 0, 0);
    ASSERT_TRUE(painted.has_value()) << painted.error();
  }

  static platform::RgbaImage decoded(const Result<std::string>& text) {
    EXPECT_TRUE(text.has_value()) << text.error();
    if (!text) return {};
    const auto png = capture::base64_decode(*text);
    EXPECT_TRUE(png.has_value());
    // Unlike the region test's helper, this skips the zlib structure check and only decodes with
    // Qt.
    return test_support::decode_png(*png).value_or(platform::RgbaImage{});
  }

  std::unique_ptr<test_support::RootPainter> painter_;
  std::unique_ptr<platform::XcbScreenSource> screens_;
  Monitor left_;
  Monitor right_;
};

TEST_F(X11Screens, ListsTheRandrMonitorsInEnumerationOrder) {
  EXPECT_EQ(left_.x, 0);
  EXPECT_EQ(left_.y, 0);
  EXPECT_EQ(left_.width, 1920u);
  EXPECT_EQ(left_.height, 1080u);
  EXPECT_EQ(right_.x, 1920);
  EXPECT_EQ(right_.y, 0);
  EXPECT_EQ(right_.width, 1280u);
  EXPECT_EQ(right_.height, 1024u);
  EXPECT_NE(left_.id, right_.id);
}

TEST_F(X11Screens, CopiesEachMonitorPixelForPixel) {
  show(1);
  for (const Monitor& monitor : {left_, right_}) {
    const auto copy = screens_->capture_monitor(monitor);
    ASSERT_TRUE(copy.has_value()) << copy.error();
    // Monitor width and height are optional fields; the copy must be exactly the monitor's size.
    EXPECT_EQ((*copy)->width, *monitor.width);
    EXPECT_EQ((*copy)->height, *monitor.height);
    // The monitor's position is its desktop offset, so each copy must show the pattern at its own
    // place on the screen.
    EXPECT_EQ(test_support::desktop_mismatch(**copy, *monitor.x, *monitor.y, 1, everywhere), "");
  }
}

TEST_F(X11Screens, ACopyStillHeldIsNeverWrittenOverByTheNext) {
  show(2);
  // held keeps its shared image while the next copy of the same monitor is made.
  const auto held = screens_->capture_monitor(right_);
  ASSERT_TRUE(held.has_value()) << held.error();
  show(3);
  const auto next = screens_->capture_monitor(right_);
  ASSERT_TRUE(next.has_value()) << next.error();
  // The held copy must still show variant 2 after the screen changed to variant 3 and a second
  // copy was taken.
  EXPECT_EQ(test_support::desktop_mismatch(**held, 1920, 0, 2, everywhere), "");
  EXPECT_EQ(test_support::desktop_mismatch(**next, 1920, 0, 3, everywhere), "");
}

TEST_F(X11Screens, CopiesThatTravelInRepliesMatch) {
  // A second source, connected with the default display and its second option false. Its copy must
  // show the same pixels as the main source's would.
  auto without_shared_memory = platform::XcbScreenSource::connect({nullptr, false});
  ASSERT_TRUE(without_shared_memory.has_value()) << without_shared_memory.error();
  show(4);
  const auto copy = (*without_shared_memory)->capture_monitor(right_);
  ASSERT_TRUE(copy.has_value()) << copy.error();
  EXPECT_EQ(test_support::desktop_mismatch(**copy, 1920, 0, 4, everywhere), "");
}

TEST_F(X11Screens, RegionAcrossMonitorsOfDifferentHeights) {
  show(5);
  // The region runs from x 1900 to 2000, across the boundary at 1920, and from y 1000 to 1080.
  // RIGHT is only 1024 high, so its part below 1024 must be transparent.
  const platform::RgbaImage image = decoded(capture::encode_region_capture(*screens_, 1900, 1000, 100, 80));
  ASSERT_EQ(image.width, 100u);
  ASSERT_EQ(image.height, 80u);
  // The screen has pixels below RIGHT too, but no monitor shows them.
  EXPECT_EQ(test_support::desktop_mismatch(image, 1900, 1000, 5,
                                           [](std::int64_t x, std::int64_t y) { return x < 1920 || y < 1024; }),
            "");
}

TEST_F(X11Screens, FullscreenCaptureIsTheFirstMonitor) {
  show(6);
  const platform::RgbaImage image = decoded(capture::encode_fullscreen_capture(*screens_));
  ASSERT_EQ(image.width, 1920u);
  ASSERT_EQ(image.height, 1080u);
  // The image is 1920 x 1080 at the origin, LEFT's size, because LEFT is listed first.
  EXPECT_EQ(test_support::desktop_mismatch(image, 0, 0, 6, everywhere), "");
}

TEST_F(X11Screens, FrozenScreensKeepWhatWasShownAtTheFreeze) {
  // Wraps the live source; the captures below go through screens, not screens_.
  capture::FreezableScreens screens(*screens_);
  const auto below_right = [](std::int64_t x, std::int64_t y) { return x < 1920 || y < 1024; };
  show(7);
  // The freeze happens while variant 7 is shown. Variant 8, painted afterwards, must not reach
  // captures until thaw.
  screens.freeze();
  show(8);
  // Captures the whole 3200 x 1080 union, with RIGHT's area below y 1024 expected to be
  // transparent.
  EXPECT_EQ(test_support::desktop_mismatch(decoded(capture::encode_region_capture(screens, 0, 0, 3200, 1080)), 0, 0, 7,
                                           below_right),
            "");
  screens.thaw();
  // After thaw, the same capture sees the live screen, which now shows variant 8.
  EXPECT_EQ(test_support::desktop_mismatch(decoded(capture::encode_region_capture(screens, 0, 0, 3200, 1080)), 0, 0, 8,
                                           below_right),
            "");
}

TEST(XcbScreenSource, AMissingDisplayIsAnErrorNamingIt) {
  const auto screens = platform::XcbScreenSource::connect({":4321", true});
  ASSERT_FALSE(screens.has_value());
  // The error text must contain the display name in double quotes.
  EXPECT_NE(screens.error().find("\":4321\""), std::string::npos) << screens.error();
}

}  // namespace
}  // namespace orvo
