#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture/pixel_rows.h"
#include "platform/result.h"

namespace orvo::capture {

// Where a capture is shown, in physical pixels: the editor's canvas area at most.
struct PreviewBox {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// A capture as it is handed to the editor: its pending capture text, and a small PNG of it
// (empty when the capture is small enough to need none). The editor shows the small one while
// it decodes the capture, which takes a page a few hundred milliseconds at 4K.
struct EncodedCapture {
  std::string text;
  std::vector<std::uint8_t> preview_png;
  // The capture's own size, which the preview shows smaller.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The image as PNG and base64, and its preview: shrunk by the least whole factor that fits the
// box, made only for an image larger than the box (even at 1080p the preview is on screen well
// before the capture has been read and decoded). A preview that fails to encode is left out.
Result<EncodedCapture> encode_capture(const PixelRows& image, PreviewBox box);

}  // namespace orvo::capture
