#pragma once

#include <cstddef>
#include <cstdint>

namespace orvo::capture {

inline constexpr std::uint8_t png_filter_type = 2;  // "Up": each byte minus the byte above it

// One PNG row as the filter writes it: the filter type byte, then `row_bytes` filtered
// bytes. `above` is the unfiltered row above (all zero for the first row).
void filter_png_row(const std::uint8_t* row, const std::uint8_t* above, std::size_t row_bytes, std::uint8_t* out);

// The same row with filter type "Sub" (each byte minus the byte of the pixel to its left),
// which needs no row above.
void sub_filter_png_row(const std::uint8_t* row, std::size_t row_bytes, std::uint8_t* out);

}  // namespace orvo::capture
