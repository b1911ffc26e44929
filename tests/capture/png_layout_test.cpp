// Built for Linux (ISA-L's deflate) and for Windows (zlib's): whichever deflate the build
// has, the file must have the same layout and decode with zlib alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/base64.h"
#include "capture/png_encoder.h"
#include "images.h"
#include "png_reading.h"

namespace orvo::capture {
namespace {

// Smooth gradients, hard edges and every alpha value, so that each PNG filter and a strip
// seam off by one row or pixel show.
platform::RgbaImage patterned(std::uint32_t width, std::uint32_t height) {
  return test_support::make_image(width, height, [](std::uint32_t x, std::uint32_t y) -> test_support::Pixel {
    if ((x / 16 + y / 16) % 5 == 0) return {0, 0, 0, 255};
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x ^ (y * 3)),
            static_cast<std::uint8_t>(x + 7 * y)};
  });
}

struct Size {
  std::uint32_t width, height;
};

std::string size_text(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// 1024 x 768 is 3 MiB of filtered rows: cut into several strips on any machine.
constexpr Size several_strips{1024, 768};

TEST(PngLayout, ZlibAloneReadsBackEveryPixel) {
  for (const Size size : std::vector<Size>{{1, 1}, {3, 2}, {257, 13}, {1, 700}, several_strips}) {
    SCOPED_TRACE(size_text(size));
    const platform::RgbaImage image = patterned(size.width, size.height);
    const auto png = encode_png(image);
    ASSERT_TRUE(png.has_value()) << png.error();
    // Every chunk's CRC, the IDAT chunks joined as one zlib stream with its Adler-32, and
    // the pixels after unfiltering.
    EXPECT_EQ(test_support::decoding_mismatch(*png, image, test_support::inflate_png), "");
  }
}

TEST(PngLayout, EachStripIsOneIdatThatInflatesAlone) {
  const platform::RgbaImage image = patterned(several_strips.width, several_strips.height);
  const auto png = encode_png(image);
  ASSERT_TRUE(png.has_value()) << png.error();
  const std::vector<test_support::StripPng> strips = test_support::standalone_strips(*png);
  ASSERT_GT(strips.size(), 1u);

  std::vector<std::string> expected_types = {"IHDR", "stRP"};
  expected_types.insert(expected_types.end(), strips.size(), "IDAT");
  expected_types.push_back("IEND");
  EXPECT_EQ(test_support::chunk_types(*png), expected_types);

  EXPECT_EQ(test_support::strips_mismatch(*png, image, test_support::inflate_png), "");
}

TEST(PngLayout, TheFileComesBackWholeFromBase64) {
  const auto png = encode_png(patterned(several_strips.width, several_strips.height));
  ASSERT_TRUE(png.has_value()) << png.error();
  const std::string text = base64_encode(*png);
  EXPECT_EQ(text.size(), (png->size() + 2) / 3 * 4);
  const auto decoded = base64_decode(text);
  ASSERT_TRUE(decoded.has_value()) << decoded.error();
  EXPECT_TRUE(*decoded == *png);
}

}  // namespace
}  // namespace orvo::capture
