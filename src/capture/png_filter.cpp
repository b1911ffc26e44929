/*
 * Turns one RGBA row into PNG filtered form: a filter type byte, then each byte minus a neighbour
 * byte, wrapping modulo 256.
 */
#include "capture/png_filter.h"

namespace orvo::capture {

void filter_png_row(const std::uint8_t* __restrict row, const std::uint8_t* __restrict above, std::size_t row_bytes,
                    std::uint8_t* __restrict out) {
  out[0] = png_filter_type;
  for (std::size_t i = 0; i < row_bytes; ++i) out[i + 1] = static_cast<std::uint8_t>(row[i] - above[i]);
}

void sub_filter_png_row(const std::uint8_t* __restrict row, std::size_t row_bytes, std::uint8_t* __restrict out) {
  constexpr std::size_t pixel_bytes = 4;
  out[0] = 1;
  for (std::size_t i = 0; i < row_bytes; ++i) {
    // The first pixel has no left neighbour, so its four bytes subtract zero and pass through
    // unchanged.
    out[i + 1] = static_cast<std::uint8_t>(row[i] - (i >= pixel_bytes ? row[i - pixel_bytes] : 0));
  }
}

}  // namespace orvo::capture
