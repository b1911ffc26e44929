#include "capture/fullscreen_capture.h"

#include "capture/base64.h"
#include "capture/png_encoder.h"

namespace orvo::capture {

Result<std::string> encode_fullscreen_capture(platform::ScreenSource& screens) {
  auto monitors = screens.list_monitors();
  if (!monitors) return fail(monitors.error());
  if (monitors->empty()) return fail("No monitor found");
  auto copy = screens.capture_monitor(monitors->front());
  if (!copy) return fail(copy.error());
  auto png = encode_png(**copy);
  if (!png) return fail(png.error());
  return base64_encode(*png);
}

}  // namespace orvo::capture
