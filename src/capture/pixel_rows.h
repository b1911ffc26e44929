#pragma once

#include <cstdint>

#include "platform/screen_source.h"

namespace orvo::capture {

// An RGBA image read one row at a time, so that the encoder can take a cut of the canvas
// without the canvas ever being built whole (a 4K canvas is 33 MB of fresh memory per
// capture).
class PixelRows {
 public:
  virtual ~PixelRows() = default;
  virtual std::uint32_t width() const = 0;
  virtual std::uint32_t height() const = 0;
  // Row y as width * 4 bytes: a pointer into the image, or into `scratch` (width * 4 bytes)
  // after writing the row there. Callable from several threads, each with its own scratch.
  virtual const std::uint8_t* row(std::uint32_t y, std::uint8_t* scratch) const = 0;
};

class ImageRows final : public PixelRows {
 public:
  explicit ImageRows(const platform::RgbaImage& image) : image_(image) {}
  std::uint32_t width() const override { return image_.width; }
  std::uint32_t height() const override { return image_.height; }
  const std::uint8_t* row(std::uint32_t y, std::uint8_t*) const override {
    return image_.pixels.data() + std::size_t{y} * image_.width * 4;
  }

 private:
  const platform::RgbaImage& image_;
};

}  // namespace orvo::capture
