#pragma once

#include <cstdint>
#include <vector>

#include "capture/pixel_rows.h"
#include "platform/result.h"
#include "platform/screen_source.h"

namespace orvo::capture {

// A PNG file of 8-bit RGBA pixels (colour type 6, no interlacing), its image data in strips
// that can be decoded apart (see png_encoder.cpp).
Result<std::vector<std::uint8_t>> encode_png(const PixelRows& image);
Result<std::vector<std::uint8_t>> encode_png(const platform::RgbaImage& image);

}  // namespace orvo::capture
