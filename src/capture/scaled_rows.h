#pragma once

#include <cstdint>

#include "capture/pixel_rows.h"

namespace orvo::capture {

// An image shrunk by a whole factor, each pixel the average of a factor x factor box of the
// source (fewer at the right and bottom edges, which keep their partial boxes).
class ScaledRows final : public PixelRows {
 public:
  ScaledRows(const PixelRows& source, std::uint32_t factor);

  std::uint32_t width() const override { return width_; }
  std::uint32_t height() const override { return height_; }
  const std::uint8_t* row(std::uint32_t y, std::uint8_t* scratch) const override;

 private:
  const PixelRows& source_;
  std::uint32_t factor_;
  std::uint32_t width_;
  std::uint32_t height_;
};

// The least whole factor that shrinks width x height to fit inside box_width x box_height
// (1 when it fits already).
std::uint32_t shrink_factor(std::uint32_t width, std::uint32_t height, std::uint32_t box_width,
                            std::uint32_t box_height);

}  // namespace orvo::capture
