#include "capture/png_encoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "capture/adler32.h"
#include "images.h"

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

std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
         bytes[at + 3];
}

void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void append_chunk(std::vector<std::uint8_t>& out, const char* type, std::span<const std::uint8_t> data) {
  append_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  append_u32(out, static_cast<std::uint32_t>(crc32(0, out.data() + type_at, static_cast<uInt>(out.size() - type_at))));
}

struct StripPng {
  std::uint32_t rows = 0;
  std::vector<std::uint8_t> png;
};

// A PNG of each strip on its own, made only from what the file says of its strips (the
// way the editor makes them): the strip's IDAT data with a zlib header, a final empty
// block and the strip's own Adler-32 sum.
std::vector<StripPng> standalone_strips(std::span<const std::uint8_t> png) {
  std::vector<std::span<const std::uint8_t>> idats;
  std::span<const std::uint8_t> table;
  std::span<const std::uint8_t> header;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = read_u32(png, at);
    const std::string type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
    const auto data = png.subspan(at + 8, length);
    if (type == "IHDR") header = data;
    if (type == "stRP") table = data;
    if (type == "IDAT") idats.push_back(data);
    at += 12 + length;
  }
  std::vector<StripPng> strips;
  if (table.size() != idats.size() * 8) return strips;
  for (std::size_t i = 0; i < idats.size(); ++i) {
    const bool first = i == 0;
    const bool last = i + 1 == idats.size();
    auto deflated = idats[i].subspan(first ? 2 : 0);
    if (last) deflated = deflated.first(deflated.size() - 4);
    std::vector<std::uint8_t> data = {0x78, 0x01};
    data.insert(data.end(), deflated.begin(), deflated.end());
    if (!last) data.insert(data.end(), {0x03, 0x00});
    append_u32(data, read_u32(table, i * 8 + 4));

    StripPng strip{read_u32(table, i * 8), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}};
    std::vector<std::uint8_t> strip_header(header.begin(), header.end());
    for (int k = 0; k < 4; ++k) strip_header[4 + k] = static_cast<std::uint8_t>(strip.rows >> (24 - 8 * k));
    append_chunk(strip.png, "IHDR", strip_header);
    append_chunk(strip.png, "IDAT", data);
    append_chunk(strip.png, "IEND", {});
    strips.push_back(std::move(strip));
  }
  return strips;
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
    EXPECT_EQ(test_support::png_structure_error(*png), "");
    const auto decoded = test_support::decode_png(*png);
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    EXPECT_EQ(decoded->width, size.width);
    EXPECT_EQ(decoded->height, size.height);
    EXPECT_TRUE(decoded->pixels == image.pixels);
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
    const std::vector<StripPng> strips = standalone_strips(*png);
    ASSERT_FALSE(strips.empty());
    if (size.width * size.height > 1000000) {
      EXPECT_GT(strips.size(), 1u);
    }
    std::vector<std::uint8_t> joined;
    for (const StripPng& strip : strips) {
      EXPECT_EQ(test_support::png_structure_error(strip.png), "");
      const auto decoded = test_support::decode_png(strip.png);
      ASSERT_TRUE(decoded.has_value()) << decoded.error();
      EXPECT_EQ(decoded->height, strip.rows);
      joined.insert(joined.end(), decoded->pixels.begin(), decoded->pixels.end());
    }
    EXPECT_TRUE(joined == image.pixels);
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
