#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen_source.h"

namespace orvo::test_support {

// Monitors and copies given by the test, for what a real screen cannot be made to show:
// unreadable values, failing copies, monitors left of or above the origin.
class FakeScreens final : public platform::ScreenSource {
 public:
  // A monitor whose copy is `image`, or fails when there is none. Ids count from 1.
  FakeScreens& add(platform::Monitor monitor, std::optional<platform::RgbaImage> image) {
    monitor.id = monitors_.size() + 1;
    monitors_.push_back(monitor);
    images_.push_back(image ? std::make_shared<const platform::RgbaImage>(*std::move(image)) : nullptr);
    return *this;
  }

  FakeScreens& fail_listing(std::string message) {
    listing_error_ = std::move(message);
    return *this;
  }

  // Replaces what a monitor shows from now on.
  void show(std::size_t index, platform::RgbaImage image) {
    images_[index] = std::make_shared<const platform::RgbaImage>(std::move(image));
  }

  int copies_made() const { return copies_made_; }

  Result<std::vector<platform::Monitor>> list_monitors() override {
    if (listing_error_) return fail(*listing_error_);
    return monitors_;
  }

  Result<platform::SharedImage> capture_monitor(const platform::Monitor& monitor) override {
    ++copies_made_;
    const auto found = std::ranges::find(monitors_, monitor.id, &platform::Monitor::id);
    if (found == monitors_.end()) return fail("unknown monitor");
    const platform::SharedImage& image = images_[static_cast<std::size_t>(found - monitors_.begin())];
    if (!image) return fail("copy failed");
    return image;
  }

 private:
  std::vector<platform::Monitor> monitors_;
  std::vector<platform::SharedImage> images_;
  std::optional<std::string> listing_error_;
  int copies_made_ = 0;
};

}  // namespace orvo::test_support
