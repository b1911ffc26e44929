/*
 * Decodes PNG bytes with Qt into the same packed RGBA layout the test helpers compare, so Qt
 * serves as a second, separate reader of the encoder's output.
 */
#include "qt_png_decoder.h"

#include <QImage>

namespace orvo::test_support {

Result<platform::RgbaImage> decode_png(std::span<const std::uint8_t> png) {
  QImage decoded;
  if (!decoded.loadFromData(png.data(), static_cast<int>(png.size()), "PNG")) return fail("Qt cannot decode the PNG");
  // Converting to RGBA8888 gives four bytes per pixel in R, G, B, A order, whatever format Qt
  // loaded.
  decoded = decoded.convertToFormat(QImage::Format_RGBA8888);
  const auto width = static_cast<std::uint32_t>(decoded.width());
  const auto height = static_cast<std::uint32_t>(decoded.height());
  platform::RgbaImage image{width, height, {}};
  for (std::uint32_t y = 0; y < height; ++y) {
    const uchar* line = decoded.constScanLine(static_cast<int>(y));
    // Copies width * 4 bytes per scan line, so the result is packed whatever the image's line
    // stride.
    image.pixels.insert(image.pixels.end(), line, line + std::size_t{width} * 4);
  }
  return image;
}

}  // namespace orvo::test_support
