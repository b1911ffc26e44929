#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture/pixel_rows.h"
#include "platform/screen_source.h"

namespace orvo::test_support {

using Pixel = std::array<std::uint8_t, 4>;

platform::RgbaImage make_image(std::uint32_t width, std::uint32_t height,
                               const std::function<Pixel(std::uint32_t x, std::uint32_t y)>& pixel_at);
platform::RgbaImage solid_image(std::uint32_t width, std::uint32_t height, Pixel pixel);

// Opaque, and different for every pixel of a 4096 x 4096 desktop, offset by (dx, dy) so
// that a monitor's copy can be told from its neighbour's and from a shifted copy.
Pixel desktop_pattern(std::int64_t x, std::int64_t y, std::uint8_t variant = 0);

// What a desktop showing desktop_pattern(variant) shows in the rectangle.
platform::RgbaImage desktop_part(std::int64_t left, std::int64_t top, std::uint32_t width, std::uint32_t height,
                                 std::uint8_t variant = 0);

// The first pixel of `image` that differs from the desktop at (left + x, top + y), or from
// transparent black where `covered` says no monitor shows that desktop point; empty when
// every pixel matches.
std::string desktop_mismatch(const platform::RgbaImage& image, std::int64_t left, std::int64_t top,
                             std::uint8_t variant, const std::function<bool(std::int64_t, std::int64_t)>& covered);

Pixel pixel_of(const platform::RgbaImage& image, std::uint32_t x, std::uint32_t y);

// Every row of `rows`, into one image.
platform::RgbaImage read_rows(const capture::PixelRows& rows);

}  // namespace orvo::test_support
