#include "images.h"

#include <zlib.h>

#include <QImage>
#include <cstring>

namespace orvo::test_support {

platform::RgbaImage make_image(std::uint32_t width, std::uint32_t height,
                               const std::function<Pixel(std::uint32_t x, std::uint32_t y)>& pixel_at) {
  platform::RgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const Pixel pixel = pixel_at(x, y);
      std::memcpy(image.pixels.data() + (std::size_t{y} * width + x) * 4, pixel.data(), 4);
    }
  }
  return image;
}

platform::RgbaImage solid_image(std::uint32_t width, std::uint32_t height, Pixel pixel) {
  return make_image(width, height, [&](std::uint32_t, std::uint32_t) { return pixel; });
}

Pixel desktop_pattern(std::int64_t x, std::int64_t y, std::uint8_t variant) {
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
      const Pixel expected = covered(dx, dy) ? desktop_pattern(dx, dy, variant) : Pixel{0, 0, 0, 0};
      const Pixel actual = pixel_of(image, x, y);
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
    const std::uint8_t* row = rows.row(y, scratch.data());
    image.pixels.insert(image.pixels.end(), row, row + row_bytes);
  }
  return image;
}

Result<platform::RgbaImage> decode_png(std::span<const std::uint8_t> png) {
  QImage decoded;
  if (!decoded.loadFromData(png.data(), static_cast<int>(png.size()), "PNG")) return fail("Qt cannot decode the PNG");
  decoded = decoded.convertToFormat(QImage::Format_RGBA8888);
  const auto width = static_cast<std::uint32_t>(decoded.width());
  const auto height = static_cast<std::uint32_t>(decoded.height());
  platform::RgbaImage image{width, height, {}};
  for (std::uint32_t y = 0; y < height; ++y) {
    const uchar* line = decoded.constScanLine(static_cast<int>(y));
    image.pixels.insert(image.pixels.end(), line, line + std::size_t{width} * 4);
  }
  return image;
}

namespace {

std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
         bytes[at + 3];
}

}  // namespace

std::string png_structure_error(std::span<const std::uint8_t> png) {
  static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (png.size() < 8 || std::memcmp(png.data(), signature, 8) != 0) return "bad signature";
  std::vector<std::string> types;
  std::vector<std::uint8_t> idat;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t at = 8;
  while (at < png.size()) {
    if (png.size() - at < 12) return "truncated chunk";
    const std::uint32_t length = read_u32(png, at);
    if (length > png.size() - at - 12) return "chunk longer than the file";
    const std::string type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
    const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + at + 4, length + 4));
    if (crc != read_u32(png, at + 8 + length)) return "bad CRC in " + type;
    const auto data = png.subspan(at + 8, length);
    if (type == "IHDR") {
      if (length != 13) return "IHDR length";
      width = read_u32(data, 0);
      height = read_u32(data, 4);
      if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0) return "not 8-bit RGBA";
    }
    if (type == "IDAT") idat.insert(idat.end(), data.begin(), data.end());
    types.push_back(type);
    at += 12 + length;
  }
  if (types.empty() || types.front() != "IHDR") return "IHDR is not first";
  if (types.back() != "IEND") return "IEND is not last";

  const std::size_t expected = (std::size_t{width} * 4 + 1) * height;
  std::vector<std::uint8_t> inflated(expected + 1);
  uLongf inflated_size = inflated.size();
  const int status = uncompress(inflated.data(), &inflated_size, idat.data(), idat.size());
  if (status != Z_OK) return "zlib stream does not inflate: " + std::to_string(status);
  if (inflated_size != expected)
    return "inflated " + std::to_string(inflated_size) + " bytes, not " + std::to_string(expected);
  return {};
}

}  // namespace orvo::test_support
