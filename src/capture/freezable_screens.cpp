/*
 * Wraps a live screen source and, while frozen, answers both the listing and the copies from one
 * snapshot held behind a mutex. freeze takes the snapshot outside the lock and then publishes it
 * whole, so a reader sees either no frame or a complete one.
 */
#include "capture/freezable_screens.h"

#include <algorithm>

namespace orvo::capture {

std::shared_ptr<const FrozenFrame> FreezableScreens::freeze() {
  // A failed listing is kept in the frame, and list_monitors returns that failure until thaw.
  auto frame = std::make_shared<FrozenFrame>(FrozenFrame{live_.list_monitors(), {}});
  if (frame->monitors) {
    for (const platform::Monitor& monitor : *frame->monitors) {
      frame->copies.emplace_back(monitor.id, live_.capture_monitor(monitor));
    }
  }
  std::lock_guard lock(mutex_);
  frame_ = frame;
  return frame;
}

void FreezableScreens::thaw() {
  std::lock_guard lock(mutex_);
  frame_.reset();
}

void FreezableScreens::thaw(const std::shared_ptr<const FrozenFrame>& frame) {
  std::lock_guard lock(mutex_);
  // A null frame never thaws, and neither does a frame that has already been replaced.
  if (frame && frame_ == frame) frame_.reset();
}

std::shared_ptr<const FrozenFrame> FreezableScreens::frozen_frame() const {
  std::lock_guard lock(mutex_);
  return frame_;
}

Result<std::vector<platform::Monitor>> FreezableScreens::list_monitors() {
  if (auto frame = frozen_frame()) return frame->monitors;
  return live_.list_monitors();
}

Result<platform::SharedImage> FreezableScreens::capture_monitor(const platform::Monitor& monitor) {
  auto frame = frozen_frame();
  if (!frame) return live_.capture_monitor(monitor);
  // Copies are matched by monitor id, and the first match wins.
  const auto copy = std::ranges::find(frame->copies, monitor.id, &decltype(frame->copies)::value_type::first);
  // A monitor missing from the snapshot fails instead of falling back to a live copy.
  if (copy == frame->copies.end()) return fail("The monitor was not on screen when the screens were frozen");
  return copy->second;
}

}  // namespace orvo::capture
