/*
 * Tests the steps that turn captured pixels into what the editor receives. ScaledRows shrinks an
 * image by box averaging. shrink_factor picks the least whole factor that fits a preview box.
 * encode_capture returns the full PNG as base64 text with its size, plus a preview PNG only when
 * the capture is larger than the box. Results are decoded back with a decoder independent of the
 * encoder and compared pixel by pixel.
 */
#include "capture/encoded_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/base64.h"
#include "capture/scaled_rows.h"
#include "images.h"
#include "qt_png_decoder.h"

namespace orvo::capture {
namespace {

using test_support::Pixel;

TEST(ScaledRows, EachPixelIsTheRoundedAverageOfItsBoxPartialBoxesAtTheEdgesIncluded) {
  // 5 x 3 by 2: boxes of 2 x 2, then 1 x 2 at the right, 2 x 1 along the bottom, 1 x 1 in the corner.
  const platform::RgbaImage image = test_support::make_image(5, 3, [](std::uint32_t x, std::uint32_t y) -> Pixel {
    return {static_cast<std::uint8_t>(x * 10 + y), static_cast<std::uint8_t>(y * 100), 7, static_cast<std::uint8_t>(255 - x)};
  });
  // Shrinking 5 x 3 by 2 gives ceil(5/2) = 3 by ceil(3/2) = 2.
  const platform::RgbaImage scaled = test_support::read_rows(ScaledRows(ImageRows(image), 2));
  ASSERT_EQ(scaled.width, 3u);
  ASSERT_EQ(scaled.height, 2u);
  struct Case {
    std::uint32_t x, y;
    Pixel expected;
  };
  // Case (2,1) covers the single pixel (4,2): red 4*10+2 = 42, green 2*100 = 200, alpha 255-4 =
  // 251.
  const std::vector<Case> cases = {
      {0, 0, {6, 50, 7, 255}},   // red (0+1+10+11)/4 = 5.5, alpha (255+254+255+254)/4 = 254.5
      {2, 0, {41, 50, 7, 251}},  // x = 4 only: red (40+41)/2 = 40.5
      {1, 1, {27, 200, 7, 253}},  // y = 2 only: red (22+32)/2, alpha (253+252)/2
      {2, 1, {42, 200, 7, 251}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(test_support::pixel_of(scaled, c.x, c.y), c.expected);
  }
}

// The factor is the least n with ceil(width/n) <= box_width and ceil(height/n) <= box_height. For
// 2401, ceil(2401/2) = 1201 > 1200, so the factor is 3. For 5000 rows, 5000/820 > 6, so the factor
// is 7. With a 0 x 0 box nothing fits, and the factor stops at 10, the larger side, where the
// image is 1 x 1.
TEST(ShrinkFactor, IsTheLeastWholeFactorThatFitsTheBox) {
  struct Case {
    std::uint32_t width, height, box_width, box_height, factor;
  };
  const std::vector<Case> cases = {
      {3840, 2160, 1200, 820, 4}, {2400, 1000, 1200, 820, 2}, {2401, 1000, 1200, 820, 3},
      {1200, 820, 1200, 820, 1},  {100, 5000, 1200, 820, 7},  {10, 10, 0, 0, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shrink_factor(c.width, c.height, c.box_width, c.box_height), c.factor)
        << c.width << "x" << c.height << " in " << c.box_width << "x" << c.box_height;
  }
}

TEST(EncodeCapture, APreviewComesOnlyWithACaptureLargerThanTheBoxAndShowsIt) {
  // 300 x 100 needs factor 3 to fit 120 x 80, giving ceil(300/3) = 100 by ceil(100/3) = 34.
  const PreviewBox box{120, 80};
  const platform::RgbaImage large = test_support::solid_image(300, 100, {10, 200, 30, 255});
  const auto encoded = encode_capture(ImageRows(large), box);
  ASSERT_TRUE(encoded.has_value()) << encoded.error();
  // The text is the full-size PNG, unshrunk, and must decode to the very same pixels.
  const auto capture = test_support::decode_png(*base64_decode(encoded->text));
  ASSERT_TRUE(capture.has_value()) << capture.error();
  EXPECT_EQ(capture->pixels, large.pixels);
  EXPECT_EQ(encoded->width, 300u);
  EXPECT_EQ(encoded->height, 100u);
  const auto preview = test_support::decode_png(encoded->preview_png);
  ASSERT_TRUE(preview.has_value()) << preview.error();
  EXPECT_EQ(preview->width, 100u);
  EXPECT_EQ(preview->height, 34u);
  EXPECT_EQ(preview->pixels, test_support::solid_image(100, 34, {10, 200, 30, 255}).pixels);

  // One column over the box already needs factor 2: ceil(121/2) = 61 by 40.
  const platform::RgbaImage just_over = test_support::solid_image(121, 80, {1, 2, 3, 255});
  const auto halved = encode_capture(ImageRows(just_over), box);
  ASSERT_TRUE(halved.has_value()) << halved.error();
  const auto half = test_support::decode_png(halved->preview_png);
  ASSERT_TRUE(half.has_value()) << half.error();
  EXPECT_EQ(half->width, 61u);
  EXPECT_EQ(half->height, 40u);

  const platform::RgbaImage small = test_support::solid_image(120, 80, {1, 2, 3, 255});
  const auto unpreviewed = encode_capture(ImageRows(small), box);
  ASSERT_TRUE(unpreviewed.has_value()) << unpreviewed.error();
  // An exact fit counts as not larger, and an empty preview_png means no preview.
  EXPECT_TRUE(unpreviewed->preview_png.empty());
}

}  // namespace
}  // namespace orvo::capture
