#include "capture/png_filter.h"

#include <cstring>

namespace orvo::capture {

void filter_png_row(const std::uint8_t* __restrict row, const std::uint8_t* __restrict above, std::size_t row_bytes,
                    std::uint8_t* __restrict out) {
  out[0] = png_filter_type;
  for (std::size_t i = 0; i < row_bytes; ++i) out[i + 1] = static_cast<std::uint8_t>(row[i] - above[i]);
}

void unfiltered_png_row(const std::uint8_t* __restrict row, std::size_t row_bytes, std::uint8_t* __restrict out) {
  out[0] = 0;
  std::memcpy(out + 1, row, row_bytes);
}

}  // namespace orvo::capture
