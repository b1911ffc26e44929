/*
 * Both encodings copy only the first listed monitor. One returns its PNG as base64 text, and the
 * other passes the copy through encode_capture to get the editor's preview as well.
 */
#include "capture/fullscreen_capture.h"

#include "capture/base64.h"
#include "capture/png_encoder.h"

namespace orvo::capture {

namespace {
Result<platform::SharedImage> first_monitor_copy(platform::ScreenSource& screens) {
  auto monitors = screens.list_monitors();
  if (!monitors) return fail(monitors.error());
  // An empty listing fails here instead of reading front() of an empty vector.
  if (monitors->empty()) return fail("No monitor found");
  return screens.capture_monitor(monitors->front());
}
}  // namespace

Result<std::string> encode_fullscreen_capture(platform::ScreenSource& screens) {
  auto copy = first_monitor_copy(screens);
  if (!copy) return fail(copy.error());
  // The Result is unwrapped first, then the shared image, so the copy is encoded unchanged.
  auto png = encode_png(**copy);
  if (!png) return fail(png.error());
  return base64_encode(*png);
}

Result<EncodedCapture> encode_fullscreen_capture_for_editor(platform::ScreenSource& screens, PreviewBox box) {
  auto copy = first_monitor_copy(screens);
  if (!copy) return fail(copy.error());
  return encode_capture(ImageRows(**copy), box);
}

}  // namespace orvo::capture
