#pragma once

#include <cstdint>
#include <span>

#include "platform/result.h"
#include "platform/screen_source.h"

namespace orvo::test_support {

// Decodes with Qt's PNG reader, converted to 8-bit RGBA.
Result<platform::RgbaImage> decode_png(std::span<const std::uint8_t> png);

}  // namespace orvo::test_support
