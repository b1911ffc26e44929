#pragma once

#include <cstdint>
#include <memory>

#include "platform/result.h"
#include "platform/screen_source.h"

namespace orvo::test_support {

// Shows known pixels on the X screen: paints them into a pixmap that is the root window's
// background, so they stay there for every later copy. Uses a connection of its own.
class RootPainter {
 public:
  static Result<std::unique_ptr<RootPainter>> connect();
  ~RootPainter();

  std::uint16_t width() const;
  std::uint16_t height() const;

  // Puts the image (alpha ignored) with its top-left corner at (x, y) and returns once the
  // server shows it.
  Status paint(const platform::RgbaImage& image, std::int16_t x, std::int16_t y);

 private:
  struct State;
  explicit RootPainter(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace orvo::test_support
