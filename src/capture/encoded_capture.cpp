/*
 * Encodes a capture as PNG and base64, and adds a shrunk preview PNG only when shrink_factor
 * returns more than 1; a failed main encode fails the whole capture.
 */
#include "capture/encoded_capture.h"

#include "capture/base64.h"
#include "capture/png_encoder.h"
#include "capture/scaled_rows.h"

namespace orvo::capture {

Result<EncodedCapture> encode_capture(const PixelRows& image, PreviewBox box) {
  auto png = encode_png(image);
  if (!png) return fail(png.error());
  EncodedCapture encoded{base64_encode(*png), {}, image.width(), image.height()};
  // A factor of 1 means the image already fits the box, so preview_png stays empty.
  if (const std::uint32_t factor = shrink_factor(image.width(), image.height(), box.width, box.height); factor > 1) {
    if (auto preview = encode_png(ScaledRows(image, factor))) encoded.preview_png = std::move(*preview);
  }
  return encoded;
}

}  // namespace orvo::capture
