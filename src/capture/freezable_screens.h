#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/result.h"
#include "platform/screen_source.h"

namespace orvo::capture {

// The screens as they were at one moment. Keeping the see-through overlay out of its own
// captures by excluding the window from screen copies is unreliable for layered windows,
// so the overlay freezes the screens just before it shows, paints that frame beneath its
// page (it looks see-through with or without a compositor) and thaws when it closes.
// Every copy taken while frozen comes from the frame.
struct FrozenFrame {
  Result<std::vector<platform::Monitor>> monitors;
  // The copy of each listed monitor, by id, in the order of the listing.
  std::vector<std::pair<std::uint64_t, Result<platform::SharedImage>>> copies;
};

class FreezableScreens final : public platform::ScreenSource {
 public:
  explicit FreezableScreens(platform::ScreenSource& live) : live_(live) {}

  // Lists and copies every monitor now; until thaw(), both questions are answered from
  // this frame. Freezing again replaces the frame.
  std::shared_ptr<const FrozenFrame> freeze();
  void thaw();
  // Thaws only while `frame` is still the one in use: a closed overlay's teardown can run
  // after a newer overlay froze the screens again, and must leave that newer frame alone.
  void thaw(const std::shared_ptr<const FrozenFrame>& frame);
  // The frame in use, or none when thawed.
  std::shared_ptr<const FrozenFrame> frozen_frame() const;

  Result<std::vector<platform::Monitor>> list_monitors() override;
  Result<platform::SharedImage> capture_monitor(const platform::Monitor& monitor) override;

 private:
  platform::ScreenSource& live_;
  mutable std::mutex mutex_;
  std::shared_ptr<const FrozenFrame> frame_;
};

}  // namespace orvo::capture
