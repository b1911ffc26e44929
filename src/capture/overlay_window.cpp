#include "capture/overlay_window.h"

#include "capture/capture_service.h"
#include "capture/frozen_picture.h"
#include "capture/monitor_union.h"

namespace orvo::capture {

framework::WindowOptions overlay_window_options(const DesktopRect& area) {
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
  return options;
}

framework::WindowOptions current_overlay_window_options(const framework::AppHandle& app) {
  auto service = app.state_get<CaptureService>();
  auto screens = service ? service->screens() : fail("no screens");
  auto monitors = screens ? (*screens)->list_monitors() : fail("no screens");
  // The first copy of a monitor sets up the memory it shares with the X server, a hundred
  // milliseconds at 4K; made now, it is not made after the shortcut.
  if (monitors) {
    for (const platform::Monitor& monitor : *monitors) (void)(*screens)->capture_monitor(monitor);
  }
  return overlay_window_options(overlay_union(monitors ? *monitors : std::vector<platform::Monitor>{}));
}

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

  const framework::WindowOptions options = overlay_window_options(area);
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
    (void)window->on_closed([frozen, own] { frozen->thaw(own.lock()); });
  }
  // Placed again once it is on screen, each request on its own.
  (void)window->set_position(framework::Position{area.left, area.top});
  (void)window->set_size(framework::Size{area.width, area.height});
  (void)window->set_focus();
}

}  // namespace orvo::capture
