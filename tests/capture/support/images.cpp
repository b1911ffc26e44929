/*
 * Builds test images in tightly packed row-major RGBA, four bytes per pixel, and generates and
 * checks the desktop pattern that lets a copied pixel be traced to its desktop coordinates.
 * make_image underlies solid_image and desktop_part. desktop_mismatch recomputes desktop_pattern
 * for each pixel and reads the image with pixel_of. read_rows flattens PixelRows into the same
 * layout.
 */
#include "images.h"

#include <cstring>

namespace orvo::test_support {

platform::RgbaImage make_image(std::uint32_t width, std::uint32_t height,
                               const std::function<Pixel(std::uint32_t x, std::uint32_t y)>& pixel_at) {
  platform::RgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const Pixel pixel = pixel_at(x, y);
      // Pixel (x, y) starts at byte (y * width + x) * 4; the size_t arithmetic keeps large images
      // from overflowing 32 bits.
      std::memcpy(image.pixels.data() + (std::size_t{y} * width + x) * 4, pixel.data(), 4);
    }
  }
  return image;
}

platform::RgbaImage solid_image(std::uint32_t width, std::uint32_t height, Pixel pixel) {
  return make_image(width, height, [&](std::uint32_t, std::uint32_t) { return pixel; });
}

Pixel desktop_pattern(std::int64_t x, std::int64_t y, std::uint8_t variant) {
  // Red is the low byte of x and green the low byte of y. Blue packs bits 8 to 11 of x into its
  // low nibble and y's bits from 8 up into its high nibble, then XORs the variant. For example,
  // (300, 10) gives 44, 10, 1, and a negative x wraps, so x -2 gives red 254 and a low nibble of
  // 15.
  return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
          static_cast<std::uint8_t>((((x >> 8) & 15) | ((y >> 8) << 4)) ^ variant), 255};
}

platform::RgbaImage desktop_part(std::int64_t left, std::int64_t top, std::uint32_t width, std::uint32_t height,
                                 std::uint8_t variant) {
  return make_image(width, height,
                    [&](std::uint32_t x, std::uint32_t y) { return desktop_pattern(left + x, top + y, variant); });
}

std::string desktop_mismatch(const platform::RgbaImage& image, std::int64_t left, std::int64_t top,
                             std::uint8_t variant, const std::function<bool(std::int64_t, std::int64_t)>& covered) {
  for (std::uint32_t y = 0; y < image.height; ++y) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const std::int64_t dx = left + x;
      const std::int64_t dy = top + y;
      // Points the predicate rejects must be transparent black, which is what the region tests
      // expect where no monitor shows the point.
      const Pixel expected = covered(dx, dy) ? desktop_pattern(dx, dy, variant) : Pixel{0, 0, 0, 0};
      const Pixel actual = pixel_of(image, x, y);
      // Stops at the first mismatch in row order and reports both the image and the desktop
      // coordinates.
      if (actual != expected) {
        auto text = [](const Pixel& p) {
          return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
                 std::to_string(p[3]);
        };
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " (desktop " + std::to_string(dx) + "," +
               std::to_string(dy) + ") is " + text(actual) + ", expected " + text(expected);
      }
    }
  }
  return {};
}

Pixel pixel_of(const platform::RgbaImage& image, std::uint32_t x, std::uint32_t y) {
  Pixel pixel;
  std::memcpy(pixel.data(), image.pixels.data() + (std::size_t{y} * image.width + x) * 4, 4);
  return pixel;
}

platform::RgbaImage read_rows(const capture::PixelRows& rows) {
  platform::RgbaImage image{rows.width(), rows.height(), {}};
  const std::size_t row_bytes = std::size_t{rows.width()} * 4;
  std::vector<std::uint8_t> scratch(row_bytes);
  for (std::uint32_t y = 0; y < rows.height(); ++y) {
    // row receives a one-row scratch buffer and returns the pointer to read from; exactly width *
    // 4 bytes are appended from it on each pass.
    const std::uint8_t* row = rows.row(y, scratch.data());
    image.pixels.insert(image.pixels.end(), row, row + row_bytes);
  }
  return image;
}

}  // namespace orvo::test_support
