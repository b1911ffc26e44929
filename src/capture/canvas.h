#pragma once

#include <cstdint>
#include <vector>

#include "capture/pixel_rows.h"
#include "platform/result.h"
#include "platform/screen_source.h"

namespace orvo::capture {

// A rectangle inside the canvas.
struct CanvasRect {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

// The requested rectangle cut to a canvas of width x height: a negative x or y moves that
// edge to 0 without shortening the rectangle; only the canvas's right and bottom edges cut
// it. "Empty region" when nothing is left.
Result<CanvasRect> clamp_to_canvas(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                                   std::uint32_t canvas_width, std::uint32_t canvas_height);

// The canvas of a capture: width x height transparent black pixels with the monitors' copies
// drawn on it. Nothing is composed until a cut of it is read.
class Canvas {
 public:
  Canvas(std::uint32_t width, std::uint32_t height) : width_(width), height_(height) {}

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }

  // Draws the image with its top-left corner at (x, y); later images cover earlier ones
  // where they overlap, and whatever falls outside the canvas is cut off. Screen copies are
  // opaque, so covering is copying.
  void overlay_image(platform::SharedImage image, std::int64_t x, std::int64_t y);

  struct Layer {
    platform::SharedImage image;
    std::int64_t x = 0;
    std::int64_t y = 0;
  };
  const std::vector<Layer>& layers() const { return layers_; }

 private:
  std::uint32_t width_;
  std::uint32_t height_;
  std::vector<Layer> layers_;
};

// The pixels of one rectangle of a canvas (the part inside the canvas), composed row by row
// as they are read. A row that one image covers whole is read straight from that image.
class CanvasCut final : public PixelRows {
 public:
  CanvasCut(const Canvas& canvas, CanvasRect rect);

  std::uint32_t width() const override { return width_; }
  std::uint32_t height() const override { return height_; }
  const std::uint8_t* row(std::uint32_t y, std::uint8_t* scratch) const override;

 private:
  std::vector<Canvas::Layer> layers_;
  std::int64_t left_ = 0;
  std::int64_t top_ = 0;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
};

}  // namespace orvo::capture
