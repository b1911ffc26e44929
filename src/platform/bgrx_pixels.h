#pragma once

#include <cstddef>
#include <cstdint>

namespace orvo::platform {

// 32-bit little-endian B, G, R, X pixels, as X11 and GDI copy the screen, to R, G, B, A with
// A = 255 (screen copies are opaque whatever the system leaves in the padding byte).
void bgrx_to_rgba(const std::uint8_t* from, std::uint8_t* to, std::size_t pixel_count);

// The same exchange of the first and third bytes back: R, G, B, A to the B, G, R, X words
// that X11 windows (and QImage::Format_RGB32 on little-endian machines) hold, X = 255.
inline void rgba_to_bgrx(const std::uint8_t* from, std::uint8_t* to, std::size_t pixel_count) {
  bgrx_to_rgba(from, to, pixel_count);
}

}  // namespace orvo::platform
