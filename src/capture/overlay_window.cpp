#include "capture/overlay_window.h"

#include <QImage>
#include <QPainter>

#include "capture/capture_service.h"
#include "capture/monitor_union.h"

namespace orvo::capture {

namespace {

// The frozen screens laid out like the desktop under the window, so that the picture
// painted beneath the see-through page lines up with what was on screen.
QImage frozen_picture(const FrozenFrame& frame, const DesktopRect& area) {
  QImage picture(area.width, area.height, QImage::Format_RGBA8888);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  if (!frame.monitors) return picture;
  for (const auto& [id, copy] : frame.copies) {
    if (!copy || !*copy) continue;
    for (const platform::Monitor& monitor : *frame.monitors) {
      if (monitor.id != id) continue;
      const platform::RgbaImage& image = **copy;
      const QImage screen(image.pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                          static_cast<qsizetype>(image.width) * 4, QImage::Format_RGBA8888);
      painter.drawImage(wrapping_difference(monitor.x.value_or(0), area.left),
                        wrapping_difference(monitor.y.value_or(0), area.top), screen);
    }
  }
  return picture;
}

}  // namespace

void open_overlay(const framework::AppHandle& app) {
  if (auto open = app.get_window_by_label("overlay")) {
    (void)open->show();
    (void)open->set_focus();
    return;
  }

  auto service = app.state_get<CaptureService>();
  auto screens = service ? service->screens() : fail("no screens");
  std::shared_ptr<const FrozenFrame> frame = screens ? (*screens)->freeze() : nullptr;
  std::vector<platform::Monitor> monitors;
  if (frame && frame->monitors) monitors = *frame->monitors;
  const DesktopRect area = overlay_union(monitors);

  framework::WindowOptions options;
  options.label = "overlay";
  options.page = "index.html#overlay";
  options.title = "";
  options.transparent = true;
  options.decorations = false;
  options.always_on_top = true;
  options.skip_taskbar = true;
  options.resizable = false;
  options.bypass_window_manager = true;
  options.physical_position = framework::Position{area.left, area.top};
  options.physical_size = framework::Size{area.width, area.height};
  auto window = app.build_webview_window(options);
  if (!window) {
    if (screens) (*screens)->thaw(frame);
    return;
  }
  if (frame) (void)window->set_background(frozen_picture(*frame, area));
  if (screens) {
    // This opening's own frame: its teardown may come after the next opening froze anew.
    FreezableScreens* frozen = *screens;
    std::weak_ptr<const FrozenFrame> own = frame;
    (void)window->on_destroyed([frozen, own] { frozen->thaw(own.lock()); });
  }
  // Placed again once it is on screen, each request on its own.
  (void)window->set_position(framework::Position{area.left, area.top});
  (void)window->set_size(framework::Size{area.width, area.height});
  (void)window->set_focus();
}

}  // namespace orvo::capture
