#include "capture/png_encoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "capture/adler32.h"
#include "images.h"
#include "png_reading.h"
#include "qt_png_decoder.h"

namespace orvo::capture {
namespace {

// Photo-like noise next to flat areas and text-like edges, every alpha value used: what a
// capture holds, and enough to catch a filter or strip seam that is off by one.
platform::RgbaImage mixed_content(std::uint32_t width, std::uint32_t height, unsigned seed) {
  std::mt19937 random(seed);
  return test_support::make_image(width, height, [&](std::uint32_t x, std::uint32_t y) -> test_support::Pixel {
    if (x % 97 < 40) {
      return {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
              static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
    }
    if ((x / 3 + y / 5) % 7 == 0) return {20, 20, 24, 255};
    return {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3), 200, static_cast<std::uint8_t>(x + y)};
  });
}

struct Size {
  std::uint32_t width, height;
};

TEST(PngEncoder, AnIndependentDecoderReadsBackEveryPixel) {
  // Single pixels and rows, odd widths, and sizes that are split into many strips (a strip
  // per few rows, and the last rows of an uneven split).
  const std::vector<Size> sizes = {{1, 1}, {3, 2}, {257, 13}, {4000, 1}, {1, 3000}, {1500, 1400}, {2049, 777}};
  unsigned seed = 1;
  for (const Size size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const platform::RgbaImage image = mixed_content(size.width, size.height, seed++);
    const auto png = encode_png(image);
    ASSERT_TRUE(png.has_value()) << png.error();
    EXPECT_EQ(test_support::decoding_mismatch(*png, image, test_support::decode_png), "");
  }
}

TEST(PngEncoder, EveryStripDecodesOnItsOwn) {
  // The editor decodes a large capture strip by strip, in parallel; each strip made into a
  // PNG of its own must give exactly its rows, and the strips together the whole image.
  for (const Size size : std::vector<Size>{{1500, 1400}, {2049, 777}, {300, 200}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const platform::RgbaImage image = mixed_content(size.width, size.height, 40);
    const auto png = encode_png(image);
    ASSERT_TRUE(png.has_value()) << png.error();
    if (size.width * size.height > 1000000) {
      EXPECT_GT(test_support::standalone_strips(*png).size(), 1u);
    }
    EXPECT_EQ(test_support::strips_mismatch(*png, image, test_support::decode_png), "");
  }
}

TEST(PngEncoder, NothingOfAnEarlierImageLeaksIntoTheNext) {
  // Workers keep their scratch between images: a second, different image must not show
  // anything of the first.
  const platform::RgbaImage big = mixed_content(1200, 900, 7);
  const platform::RgbaImage narrow = mixed_content(300, 900, 8);
  ASSERT_TRUE(encode_png(big).has_value());
  const auto png = encode_png(narrow);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(test_support::decode_png(*png)->pixels, narrow.pixels);
}

TEST(PngEncoder, EncodingsOnTwoThreadsAtOnceKeepTheirOwnPixels) {
  // A region capture on the event-loop thread and a full-screen capture on its worker
  // share the encoder's threads.
  const platform::RgbaImage first = mixed_content(1600, 700, 21);
  const platform::RgbaImage second = mixed_content(700, 1600, 22);
  bool first_ok = true;
  bool second_ok = true;
  const auto encode_repeatedly = [](const platform::RgbaImage& image, bool& ok) {
    for (int round = 0; round < 5; ++round) {
      const auto png = encode_png(image);
      ok = ok && png.has_value() && test_support::decode_png(*png)->pixels == image.pixels;
    }
  };
  std::thread other(encode_repeatedly, std::cref(second), std::ref(second_ok));
  encode_repeatedly(first, first_ok);
  other.join();
  EXPECT_TRUE(first_ok);
  EXPECT_TRUE(second_ok);
}

TEST(PngEncoder, RefusesAnImageWithoutPixels) {
  EXPECT_FALSE(encode_png(platform::RgbaImage{0, 5, {}}).has_value());
  EXPECT_FALSE(encode_png(platform::RgbaImage{5, 0, {}}).has_value());
}

TEST(Adler32, CombiningPartsGivesTheSumOfTheWhole) {
  std::vector<std::uint8_t> bytes(200000);
  std::mt19937 random(3);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  const auto adler_of = [&](std::size_t from, std::size_t to) {
    return static_cast<std::uint32_t>(adler32(1, bytes.data() + from, static_cast<uInt>(to - from)));
  };
  for (const std::size_t split :
       {std::size_t{0}, std::size_t{1}, std::size_t{65521}, std::size_t{131042}, std::size_t{199999}, bytes.size()}) {
    SCOPED_TRACE(split);
    EXPECT_EQ(adler32_combine(adler_of(0, split), adler_of(split, bytes.size()), bytes.size() - split),
              adler_of(0, bytes.size()));
  }
}

}  // namespace
}  // namespace orvo::capture
