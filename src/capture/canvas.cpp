/*
 * Cuts requested rectangles to the canvas and composes a cut's pixels on demand. A Canvas only
 * records layers in drawing order. A CanvasCut keeps copies of the layers that overlap its
 * rectangle, in that same order. Its row() either points straight into the topmost layer, when
 * that layer spans the row, or copies each layer's span into scratch so later layers overwrite
 * earlier ones. Edges are 64-bit, so a position plus a size cannot overflow.
 */
#include "capture/canvas.h"

#include <algorithm>
#include <cstring>

namespace orvo::capture {
namespace {

// Right and bottom edges are exclusive.
std::int64_t right_of(const Canvas::Layer& layer) { return layer.x + layer.image->width; }
std::int64_t bottom_of(const Canvas::Layer& layer) { return layer.y + layer.image->height; }

bool on_row(const Canvas::Layer& layer, std::int64_t y) { return y >= layer.y && y < bottom_of(layer); }

const std::uint8_t* pixel_of(const Canvas::Layer& layer, std::int64_t x, std::int64_t y) {
  const platform::RgbaImage& image = *layer.image;
  // (x, y) must lie inside the layer, which holds 4 bytes per pixel with rows width * 4 bytes
  // apart.
  return image.pixels.data() + (static_cast<std::size_t>(y - layer.y) * image.width + (x - layer.x)) * 4;
}

}  // namespace

Result<CanvasRect> clamp_to_canvas(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                                   std::uint32_t canvas_width, std::uint32_t canvas_height) {
  // For example, x = -10, y = 5, w = 100, h = 50 on 1920x1080 gives (0, 5, 100, 50).
  const std::uint32_t x0 = x > 0 ? static_cast<std::uint32_t>(x) : 0;
  const std::uint32_t y0 = y > 0 ? static_cast<std::uint32_t>(y) : 0;
  // A start at or past the edge, or a zero w or h, leaves 0 and so fails as "Empty region".
  const std::uint32_t cw = std::min(canvas_width > x0 ? canvas_width - x0 : 0, w);
  const std::uint32_t ch = std::min(canvas_height > y0 ? canvas_height - y0 : 0, h);
  if (cw == 0 || ch == 0) return fail("Empty region");
  return CanvasRect{x0, y0, cw, ch};
}

void Canvas::overlay_image(platform::SharedImage image, std::int64_t x, std::int64_t y) {
  layers_.push_back({std::move(image), x, y});
}

CanvasCut::CanvasCut(const Canvas& canvas, CanvasRect rect)
    : left_(rect.x),
      top_(rect.y),
      width_(rect.x < canvas.width() ? std::min(rect.width, canvas.width() - rect.x) : 0),
      height_(rect.y < canvas.height() ? std::min(rect.height, canvas.height() - rect.y) : 0) {
  const std::int64_t right = left_ + width_;
  const std::int64_t bottom = top_ + height_;
  for (const Canvas::Layer& layer : canvas.layers()) {
    // The comparisons are strict, so a layer that only touches the rectangle's edge is left out.
    const bool overlaps = layer.x < right && right_of(layer) > left_ && layer.y < bottom && bottom_of(layer) > top_;
    if (overlaps) layers_.push_back(layer);
  }
}

const std::uint8_t* CanvasCut::row(std::uint32_t y, std::uint8_t* scratch) const {
  const std::int64_t canvas_y = top_ + y;
  const std::int64_t right = left_ + width_;
  const auto topmost = std::find_if(layers_.rbegin(), layers_.rend(),
                                    [&](const Canvas::Layer& layer) { return on_row(layer, canvas_y); });
  // The row is taken straight from the image with nothing copied, and scratch stays unused. This
  // needs the topmost layer on this row to cover the full width.
  if (topmost != layers_.rend() && topmost->x <= left_ && right_of(*topmost) >= right) {
    return pixel_of(*topmost, left_, canvas_y);
  }
  // Any gaps stay transparent black. Scratch must hold width * 4 bytes.
  std::memset(scratch, 0, std::size_t{width_} * 4);
  for (const Canvas::Layer& layer : layers_) {
    if (!on_row(layer, canvas_y)) continue;
    // Every kept layer overlaps the cut horizontally, so to > from here.
    const std::int64_t from = std::max(left_, layer.x);
    const std::int64_t to = std::min(right, right_of(layer));
    std::memcpy(scratch + (from - left_) * 4, pixel_of(layer, from, canvas_y), static_cast<std::size_t>(to - from) * 4);
  }
  return scratch;
}

}  // namespace orvo::capture
