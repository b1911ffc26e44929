/*
 * Tests how capture regions are clipped to a canvas, and how a canvas built from overlaid images
 * is read back through CanvasCut. Expected pixels come from a plain per-pixel reference that draws
 * every image in order over transparent black. The canvas's own row composition is compared
 * against that result.
 */
#include "capture/canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "images.h"

namespace orvo::capture {
namespace {

using test_support::Pixel;

struct ClampCase {
  std::int32_t x, y;
  std::uint32_t w, h;
  Result<CanvasRect> expected;
};

// The canvas is 1920 by 1080. A region past the right or bottom edge keeps its origin and shrinks:
// x 1800 with width 400 leaves 1920 - 1800 = 120. A negative origin moves to 0 with width and
// height unchanged, and any region with no pixel inside fails.
TEST(ClampToCanvas, CutsOnlyAtTheRightAndBottomEdges) {
  const std::vector<ClampCase> cases = {
      {100, 200, 300, 150, CanvasRect{100, 200, 300, 150}},
      {1800, 1000, 400, 300, CanvasRect{1800, 1000, 120, 80}},
      {-10, 5, 100, 50, CanvasRect{0, 5, 100, 50}},  // moved to 0, not shortened
      {-5000, -5000, 10, 10, CanvasRect{0, 0, 10, 10}},
      {0, 0, UINT32_MAX, UINT32_MAX, CanvasRect{0, 0, 1920, 1080}},
      {1919, 1079, 5, 5, CanvasRect{1919, 1079, 1, 1}},
      {1920, 0, 10, 10, fail("Empty region")},
      {0, 1080, 10, 10, fail("Empty region")},
      {INT32_MAX, 0, 10, 10, fail("Empty region")},
      {0, 0, 0, 10, fail("Empty region")},
      {0, 0, 10, 0, fail("Empty region")},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<std::int64_t>{c.x, c.y, c.w, c.h}));
    EXPECT_EQ(clamp_to_canvas(c.x, c.y, c.w, c.h, 1920, 1080), c.expected);
  }
}

struct Placed {
  platform::RgbaImage image;
  std::int64_t x, y;
};

// The canvas as the rules describe it, built whole: transparent black, each image drawn
// over the earlier ones and cut off at the canvas's edges.
platform::RgbaImage reference_canvas(std::uint32_t width, std::uint32_t height, const std::vector<Placed>& placed) {
  platform::RgbaImage canvas = test_support::solid_image(width, height, {0, 0, 0, 0});
  for (const Placed& p : placed) {
    for (std::uint32_t y = 0; y < p.image.height; ++y) {
      for (std::uint32_t x = 0; x < p.image.width; ++x) {
        // Positions are 64-bit, so an image placed at -10 gives negative canvas coordinates, which
        // are skipped instead of wrapped.
        const std::int64_t cx = p.x + x;
        const std::int64_t cy = p.y + y;
        if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
        const Pixel pixel = test_support::pixel_of(p.image, x, y);
        // Each pixel takes four bytes and each row holds width pixels, so (cy * width + cx) * 4 is
        // where the pixel's first byte starts.
        std::copy(pixel.begin(), pixel.end(), canvas.pixels.begin() + (cy * width + cx) * 4);
      }
    }
  }
  return canvas;
}

// Reads each pixel of the rect from the canvas at its offset, giving the expected contents of a
// cut.
platform::RgbaImage reference_cut(const platform::RgbaImage& canvas, CanvasRect rect) {
  return test_support::make_image(rect.width, rect.height, [&](std::uint32_t x, std::uint32_t y) {
    return test_support::pixel_of(canvas, rect.x + x, rect.y + y);
  });
}

platform::RgbaImage pattern(std::uint32_t width, std::uint32_t height, std::uint8_t variant) {
  return test_support::make_image(
      width, height, [&](std::uint32_t x, std::uint32_t y) { return test_support::desktop_pattern(x, y, variant); });
}

struct CompositionCase {
  const char* name;
  std::uint32_t width, height;
  std::vector<Placed> placed;
  std::vector<CanvasRect> cuts;
};

// Every cut, whether its rows come straight from one image or are composed, reads what
// the whole canvas holds there.
TEST(CanvasCut, ReadsWhatTheWholeCanvasHolds) {
  // In the first case the images are 192 and 128 wide, filling all 320 columns, but the second is
  // only 100 tall. So cut {200, 100, 20, 8} lies wholly in the transparent strip, and {190, 0, 4,
  // 1} crosses the join at x 192.
  const std::vector<CompositionCase> cases = {
      {"monitors of different heights: transparent below the shorter one",
       320,
       108,
       {{pattern(192, 108, 1), 0, 0}, {pattern(128, 100, 2), 192, 0}},
       {{180, 90, 40, 18}, {0, 0, 320, 108}, {200, 100, 20, 8}, {190, 0, 4, 1}}},
      {"a later image covers an earlier one where they overlap",
       100,
       100,
       {{pattern(100, 100, 3), 0, 0}, {pattern(50, 40, 4), 25, 30}},
       {{0, 0, 100, 100}, {30, 35, 10, 10}, {20, 25, 60, 60}}},
      {"images reaching past the canvas are cut off",
       60,
       40,
       {{pattern(30, 30, 5), -10, -10}, {pattern(40, 30, 6), 40, 20}},
       {{0, 0, 60, 40}, {15, 15, 30, 20}}},
      {"a gap between two images stays transparent",
       90,
       30,
       {{pattern(40, 30, 7), 0, 0}, {pattern(40, 30, 8), 50, 0}},
       {{35, 0, 20, 30}, {0, 29, 90, 1}}},
      {"nothing drawn", 16, 8, {}, {{0, 0, 16, 8}}},
  };
  for (const CompositionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(c.width, c.height);
    for (const Placed& p : c.placed)
      canvas.overlay_image(std::make_shared<const platform::RgbaImage>(p.image), p.x, p.y);
    const platform::RgbaImage whole = reference_canvas(c.width, c.height, c.placed);
    for (const CanvasRect& cut : c.cuts) {
      SCOPED_TRACE(::testing::PrintToString(std::vector<std::uint32_t>{cut.x, cut.y, cut.width, cut.height}));
      // read_rows collects the cut row by row into one image, which must match the reference in
      // size and in every byte.
      const platform::RgbaImage read = test_support::read_rows(CanvasCut(canvas, cut));
      EXPECT_EQ(read.width, cut.width);
      EXPECT_EQ(read.height, cut.height);
      EXPECT_EQ(read.pixels, reference_cut(whole, cut).pixels);
    }
  }
}

}  // namespace
}  // namespace orvo::capture
