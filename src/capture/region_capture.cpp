/*
 * Builds a screen-region capture by drawing each monitor's copy onto one canvas sized to the
 * monitors' union, then clamping the requested rectangle to that canvas. compose_region does this
 * shared work. The three public functions differ only in their last step: PNG bytes, those bytes
 * as base64, or an editor encoding with a preview. A failure in listing, union, clamping or
 * encoding is passed up with its message unchanged.
 */
#include "capture/region_capture.h"

#include "capture/base64.h"
#include "capture/canvas.h"
#include "capture/monitor_union.h"
#include "capture/png_encoder.h"

namespace orvo::capture {

namespace {

struct ComposedRegion {
  Canvas canvas;
  CanvasRect rect;
};

Result<ComposedRegion> compose_region(platform::ScreenSource& screens, std::int32_t x, std::int32_t y, std::uint32_t w,
                                      std::uint32_t h) {
  auto monitors = screens.list_monitors();
  if (!monitors) return fail(monitors.error());
  auto area = capture_union(*monitors);
  if (!area) return fail(area.error());

  // The canvas spans the union, so each monitor is placed at its position minus the union's
  // top-left corner; for example, union left -1920 and monitor x 0 give offset 1920.
  Canvas canvas(static_cast<std::uint32_t>(area->width), static_cast<std::uint32_t>(area->height));
  for (const platform::Monitor& monitor : *monitors) {
    auto copy = screens.capture_monitor(monitor);
    // A failed copy skips only that monitor rather than failing the whole capture.
    if (!copy) continue;
    canvas.overlay_image(*std::move(copy), wrapping_difference(monitor.x.value_or(0), area->left),
                         wrapping_difference(monitor.y.value_or(0), area->top));
  }

  auto rect = clamp_to_canvas(x, y, w, h, canvas.width(), canvas.height());
  if (!rect) return fail(rect.error());
  return ComposedRegion{std::move(canvas), *rect};
}

}  // namespace

Result<std::vector<std::uint8_t>> capture_region_png(platform::ScreenSource& screens, std::int32_t x, std::int32_t y,
                                                     std::uint32_t w, std::uint32_t h) {
  auto region = compose_region(screens, x, y, w, h);
  if (!region) return fail(region.error());
  return encode_png(CanvasCut(region->canvas, region->rect));
}

Result<std::string> encode_region_capture(platform::ScreenSource& screens, std::int32_t x, std::int32_t y,
                                          std::uint32_t w, std::uint32_t h) {
  auto png = capture_region_png(screens, x, y, w, h);
  if (!png) return fail(png.error());
  return base64_encode(*png);
}

Result<EncodedCapture> encode_region_capture_for_editor(platform::ScreenSource& screens, std::int32_t x, std::int32_t y,
                                                        std::uint32_t w, std::uint32_t h, PreviewBox box) {
  auto region = compose_region(screens, x, y, w, h);
  if (!region) return fail(region.error());
  return encode_capture(CanvasCut(region->canvas, region->rect), box);
}

}  // namespace orvo::capture
