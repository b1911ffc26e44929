#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/screen_source.h"

namespace orvo::test_support {

// Checks the file with zlib, independently of the encoder: signature, chunk lengths and
// CRCs, IHDR first (8-bit RGBA, not interlaced), IEND last, and that the joined IDAT data
// inflates (Adler-32 checked) to exactly one filter byte plus width * 4 bytes per row.
std::string png_structure_error(std::span<const std::uint8_t> png);

// The chunk types in file order; empty for a file that does not read as PNG chunks.
std::vector<std::string> chunk_types(std::span<const std::uint8_t> png);

// Decodes an 8-bit RGBA PNG with zlib and the five PNG filters, without any PNG library.
Result<platform::RgbaImage> inflate_png(std::span<const std::uint8_t> png);

struct StripPng {
  std::uint32_t rows = 0;
  std::vector<std::uint8_t> png;
};

// A PNG of each strip on its own, made only from what the file says of its strips (the
// way the editor makes them): the strip's IDAT data with a zlib header, a final empty
// block and the strip's own Adler-32 sum. Empty when the strip table does not match the
// IDAT chunks.
std::vector<StripPng> standalone_strips(std::span<const std::uint8_t> png);

using PngDecoder = std::function<Result<platform::RgbaImage>(std::span<const std::uint8_t>)>;

// Empty when the file passes png_structure_error and `decode` gives exactly `expected`;
// otherwise what is wrong.
std::string decoding_mismatch(std::span<const std::uint8_t> png, const platform::RgbaImage& expected,
                              const PngDecoder& decode);

// Empty when every standalone strip passes png_structure_error and decodes to its own
// rows, and the strips together give exactly `expected`; otherwise what is wrong.
std::string strips_mismatch(std::span<const std::uint8_t> png, const platform::RgbaImage& expected,
                            const PngDecoder& decode);

}  // namespace orvo::test_support
