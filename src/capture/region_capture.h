#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture/encoded_capture.h"
#include "platform/result.h"
#include "platform/screen_source.h"

namespace orvo::capture {

// A region capture up to its pending capture text: every monitor composed on one canvas the
// size of the monitors' union, the rectangle (x, y, w, h), given from the union's top-left
// corner, cut out, encoded as PNG and as base64. A monitor whose copy fails stays
// transparent. Errors: the listing's message, "No monitor found", "Empty region", the
// encoder's message.
Result<std::string> encode_region_capture(platform::ScreenSource& screens, std::int32_t x, std::int32_t y,
                                          std::uint32_t w, std::uint32_t h);

// The same capture with the preview the editor shows while it decodes it.
Result<EncodedCapture> encode_region_capture_for_editor(platform::ScreenSource& screens, std::int32_t x, std::int32_t y,
                                                        std::uint32_t w, std::uint32_t h, PreviewBox box);

// The same capture up to its PNG bytes, before the base64 step.
Result<std::vector<std::uint8_t>> capture_region_png(platform::ScreenSource& screens, std::int32_t x, std::int32_t y,
                                                     std::uint32_t w, std::uint32_t h);

}  // namespace orvo::capture
