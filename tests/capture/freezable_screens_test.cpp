/*
 * Tests FreezableScreens, which wraps a live screen source. freeze() copies the monitor list and
 * every monitor once into a shared frame. Until thaw, listing and capturing are served from that
 * frame without touching the live source, including any copy failures recorded at freeze time.
 * thaw with a frame clears only if that frame is still the current one, so an overlay's late
 * teardown cannot undo a newer freeze.
 */
#include "capture/freezable_screens.h"

#include <gtest/gtest.h>

#include "fake_screens.h"
#include "images.h"

namespace orvo::capture {
namespace {

using test_support::FakeScreens;

TEST(FreezableScreens, ServesTheFrozenFrameUntilThawed) {
  FakeScreens live;
  live.add({0, 0, 0, 4, 4}, test_support::solid_image(4, 4, {1, 1, 1, 255}));
  // std::nullopt makes the fake's copy of this monitor fail, so the frame records a failure.
  live.add({0, 4, 0, 4, 4}, std::nullopt);
  FreezableScreens screens(live);

  const auto frame = screens.freeze();
  ASSERT_TRUE(frame->monitors.has_value());
  // The live screens change after the freeze, so any answer showing the old pixels must come from
  // the frame.
  live.show(0, test_support::solid_image(4, 4, {2, 2, 2, 255}));
  live.show(1, test_support::solid_image(4, 4, {3, 3, 3, 255}));
  live.fail_listing("no screens now");
  const int copies_at_freeze = live.copies_made();

  const auto monitors = screens.list_monitors();
  ASSERT_TRUE(monitors.has_value());
  ASSERT_EQ(monitors->size(), 2u);
  EXPECT_EQ(test_support::pixel_of(**screens.capture_monitor((*monitors)[0]), 0, 0),
            (test_support::Pixel{1, 1, 1, 255}));
  EXPECT_EQ(screens.capture_monitor((*monitors)[1]), fail("copy failed"));  // failed when frozen, fails again
  EXPECT_EQ(live.copies_made(), copies_at_freeze);
  EXPECT_EQ(screens.frozen_frame(), frame);

  screens.thaw();
  EXPECT_EQ(screens.frozen_frame(), nullptr);
  EXPECT_EQ(screens.list_monitors(), fail("no screens now"));
  EXPECT_EQ(test_support::pixel_of(**screens.capture_monitor((*monitors)[1]), 0, 0),
            (test_support::Pixel{3, 3, 3, 255}));
}

// An overlay closed and opened again at once: the first one's teardown comes after the
// second froze the screens and must leave the second's frame in place.
TEST(FreezableScreens, ThawingAnOlderFrameLeavesTheNewerOneInUse) {
  FakeScreens live;
  live.add({0, 0, 0, 4, 4}, test_support::solid_image(4, 4, {1, 1, 1, 255}));
  FreezableScreens screens(live);
  const auto first = screens.freeze();
  live.show(0, test_support::solid_image(4, 4, {2, 2, 2, 255}));
  const auto second = screens.freeze();
  live.show(0, test_support::solid_image(4, 4, {3, 3, 3, 255}));

  // first is no longer the current frame, so thawing it changes nothing, and captures still show
  // the second freeze's pixels.
  screens.thaw(first);
  EXPECT_EQ(screens.frozen_frame(), second);
  const auto monitors = screens.list_monitors();
  ASSERT_TRUE(monitors.has_value());
  EXPECT_EQ(test_support::pixel_of(**screens.capture_monitor(monitors->front()), 0, 0),
            (test_support::Pixel{2, 2, 2, 255}));
  screens.thaw(nullptr);  // an opening whose frame is long gone
  EXPECT_EQ(screens.frozen_frame(), second);

  screens.thaw(second);
  EXPECT_EQ(screens.frozen_frame(), nullptr);
}

// A monitor absent from the frame is refused rather than copied from the live screens.
TEST(FreezableScreens, AMonitorThatWasNotFrozenIsNotCopiedLive) {
  FakeScreens live;
  live.add({0, 0, 0, 4, 4}, test_support::solid_image(4, 4, {1, 1, 1, 255}));
  FreezableScreens screens(live);
  screens.freeze();
  EXPECT_FALSE(screens.capture_monitor({99, 0, 0, 4, 4}).has_value());
}

}  // namespace
}  // namespace orvo::capture
