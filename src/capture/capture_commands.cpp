/*
 * Runs the region and full-screen captures into the editor. The region path takes the screens from
 * the app's CaptureService, encodes the rectangle, keeps the result and delivers it. It then may
 * start a worker that asks the editor to pass the capture on. The full-screen path stores its
 * capture as pending and sends whatever is pending. If no editor window exists, it builds one and
 * emits to it later from a detached worker.
 */
#include "capture/capture_commands.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "capture/capture_service.h"
#include "capture/editor_delivery.h"
#include "capture/fullscreen_capture.h"
#include "capture/region_capture.h"
#include "framework/threads.h"

namespace orvo::capture {

namespace {
// If no CaptureService is registered, this becomes an error for the caller.
Result<FreezableScreens*> screens_of(const framework::AppHandle& app) {
  auto service = app.state_get<CaptureService>();
  if (!service) return fail("screen capture is not available");
  return service->screens();
}
}  // namespace

Status capture_region(const framework::AppHandle& app, const SharedAppState& state, const Region& region) {
  // The region is recorded even when the capture below fails.
  state->last_region.store(region);
  return capture_and_open_editor(app, state, region);
}

Status capture_and_open_editor(const framework::AppHandle& app, const SharedAppState& state, const Region& region) {
  auto screens = screens_of(app);
  if (!screens) return fail(screens.error());
  auto capture = encode_region_capture_for_editor(**screens, region.x, region.y, region.w, region.h,
                                                  editor_preview_box(app));
  if (!capture) return fail(capture.error());
  if (auto delivered = deliver_to_editor(app, state, keep_capture(app, std::move(*capture))); !delivered) {
    return delivered;
  }
  // exchange reads and clears the flag in one step, so at most one capture acts on each request.
  if (!state->snap_to_claude.exchange(false)) return {};
  return framework::spawn_detached_thread([app] { emit_auto_claude_later(app); });
}

void capture_fullscreen(framework::AppHandle app, SharedAppState state) {
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  auto screens = screens_of(app);
  // Failures before the window step return silently.
  if (!screens) return;
  auto capture = encode_fullscreen_capture_for_editor(**screens, editor_preview_box(app));
  if (!capture) return;
  state->pending_capture.store(keep_capture(app, std::move(*capture)));

  auto editor = app.get_window_by_label("editor");
  // Whatever is stored now: another capture may have replaced this one in between.
  CaptureText stored = state->pending_capture.read();
  // An emptied slot still sends an empty text rather than null.
  if (!stored) stored = std::make_shared<const std::string>();
  if (!editor) {
    auto built = app.build_webview_window(editor_window_options());
    if (!built) {
      std::cerr << "fullscreen editor window failed: " << built.error() << std::endl;
      return;
    }
    auto started = framework::spawn_detached_thread(
        [editor = *built, stored = std::move(stored)] { emit_capture_ready_later(editor, stored); });
    if (!started) std::cerr << "fullscreen capture failed: " << started.error() << std::endl;
    return;
  }
  (void)editor->emit_event("capture-ready", stored);
  (void)editor->show();
  (void)editor->set_focus();
}

}  // namespace orvo::capture
