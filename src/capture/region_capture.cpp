#include "capture/region_capture.h"

#include "capture/base64.h"
#include "capture/canvas.h"
#include "capture/monitor_union.h"
#include "capture/png_encoder.h"

namespace orvo::capture {

Result<std::vector<std::uint8_t>> capture_region_png(platform::ScreenSource& screens, std::int32_t x, std::int32_t y,
                                                     std::uint32_t w, std::uint32_t h) {
  auto monitors = screens.list_monitors();
  if (!monitors) return fail(monitors.error());
  auto area = capture_union(*monitors);
  if (!area) return fail(area.error());

  Canvas canvas(static_cast<std::uint32_t>(area->width), static_cast<std::uint32_t>(area->height));
  for (const platform::Monitor& monitor : *monitors) {
    auto copy = screens.capture_monitor(monitor);
    if (!copy) continue;
    canvas.overlay_image(*std::move(copy), wrapping_difference(monitor.x.value_or(0), area->left),
                         wrapping_difference(monitor.y.value_or(0), area->top));
  }

  auto rect = clamp_to_canvas(x, y, w, h, canvas.width(), canvas.height());
  if (!rect) return fail(rect.error());
  return encode_png(CanvasCut(canvas, *rect));
}

Result<std::string> encode_region_capture(platform::ScreenSource& screens, std::int32_t x, std::int32_t y,
                                          std::uint32_t w, std::uint32_t h) {
  auto png = capture_region_png(screens, x, y, w, h);
  if (!png) return fail(png.error());
  return base64_encode(*png);
}

}  // namespace orvo::capture
