/*
 * Produces a downscaled view of a pixel-row source by box averaging, computing each output row on
 * demand from the source rows it covers. shrink_factor picks the whole factor that makes an image
 * fit a box.
 */
#include "capture/scaled_rows.h"

#include <algorithm>
#include <vector>

namespace orvo::capture {

namespace {
// Ceiling division, so partial edge boxes still yield a pixel; for example, 10 by 4 gives 2 + 1 =
// 3.
std::uint32_t divide_up(std::uint32_t value, std::uint32_t by) { return value / by + (value % by != 0); }
}  // namespace

// A factor of 0 is raised to 1, which keeps divide_up and the averages from dividing by zero.
ScaledRows::ScaledRows(const PixelRows& source, std::uint32_t factor)
    : source_(source),
      factor_(std::max<std::uint32_t>(factor, 1)),
      width_(divide_up(source.width(), factor_)),
      height_(divide_up(source.height(), factor_)) {}

const std::uint8_t* ScaledRows::row(std::uint32_t y, std::uint8_t* scratch) const {
  const std::uint32_t first = y * factor_;
  const std::uint32_t end = std::min(first + factor_, source_.height());
  const std::uint32_t source_width = source_.width();
  std::vector<std::uint8_t> source_scratch(std::size_t{source_width} * 4);
  // Sums start at zero on every call and nothing is kept between rows, so rows may be requested in
  // any order.
  std::vector<std::uint32_t> sums(std::size_t{width_} * 4, 0);
  for (std::uint32_t source_y = first; source_y < end; ++source_y) {
    const std::uint8_t* pixels = source_.row(source_y, source_scratch.data());
    for (std::uint32_t x = 0; x < width_; ++x) {
      const std::uint32_t box_end = std::min((x + 1) * factor_, source_width);
      std::uint32_t* sum = &sums[std::size_t{x} * 4];
      for (std::uint32_t source_x = x * factor_; source_x < box_end; ++source_x) {
        const std::uint8_t* pixel = pixels + std::size_t{source_x} * 4;
        sum[0] += pixel[0];
        sum[1] += pixel[1];
        sum[2] += pixel[2];
        sum[3] += pixel[3];
      }
    }
  }
  const std::uint32_t rows = end - first;
  for (std::uint32_t x = 0; x < width_; ++x) {
    // count is the number of pixels actually in this box; for example, with factor 4 and source
    // width 10, the last column x = 2 covers 10 - 8 = 2 columns, times the rows present.
    const std::uint32_t count = rows * (std::min((x + 1) * factor_, source_width) - x * factor_);
    for (std::uint32_t channel = 0; channel < 4; ++channel) {
      const std::size_t at = std::size_t{x} * 4 + channel;
      // Adding count / 2 before dividing rounds the average to the nearest value instead of down.
      scratch[at] = static_cast<std::uint8_t>((sums[at] + count / 2) / count);
    }
  }
  return scratch;
}

std::uint32_t shrink_factor(std::uint32_t width, std::uint32_t height, std::uint32_t box_width,
                            std::uint32_t box_height) {
  const std::uint32_t across = divide_up(width, std::max<std::uint32_t>(box_width, 1));
  const std::uint32_t down = divide_up(height, std::max<std::uint32_t>(box_height, 1));
  return std::max({across, down, std::uint32_t{1}});
}

}  // namespace orvo::capture
