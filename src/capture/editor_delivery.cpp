/*
 * Builds the editor window's options, sizes capture previews to that window, keeps a capture's
 * text with its preview in the framework, and hands the text to the editor. deliver_to_editor
 * stores the text in the shared state before it touches any window. It then either sends
 * "capture-ready" to an open editor or builds a new editor and sends the event later from a
 * detached worker. emit_auto_claude_later is a second delayed worker; it looks the editor up by
 * label only when it wakes.
 */
#include "capture/editor_delivery.h"

#include <QGuiApplication>
#include <QScreen>
#include <chrono>
#include <cmath>
#include <thread>

#include "framework/threads.h"

namespace orvo::capture {

framework::WindowOptions editor_window_options() {
  framework::WindowOptions options;
  options.label = "editor";
  options.page = "index.html#editor";
  options.title = "Orvo Framlet";
  options.inner_size = {1200, 820};
  options.min_inner_size = framework::Size{600, 480};
  return options;
}

PreviewBox editor_preview_box(const framework::AppHandle& app) {
  double ratio = 1.0;
  // The ratio is read on the main thread, which this call waits for, so the function works from
  // any thread; with no primary screen the ratio stays 1.0.
  app.run_on_main_blocking([&] {
    if (QScreen* screen = QGuiApplication::primaryScreen()) ratio = screen->devicePixelRatio();
  });
  const framework::Size size = editor_window_options().inner_size;
  // For example, 1200 x 820 at a ratio of 1.25 rounds to 1500 x 1025.
  return {static_cast<std::uint32_t>(std::lround(size.width * ratio)),
          static_cast<std::uint32_t>(std::lround(size.height * ratio))};
}

CaptureText keep_capture(const framework::AppHandle& app, EncodedCapture capture) {
  // One immutable shared string, so the state, the events and the workers can all hold the same
  // text.
  auto text = std::make_shared<const std::string>(std::move(capture.text));
  // An empty preview_png becomes an empty string here, next to the capture's full size.
  app.set_value_preview(text, {std::string(capture.preview_png.begin(), capture.preview_png.end()), capture.width, capture.height});
  return text;
}

Status deliver_to_editor(const framework::AppHandle& app, const SharedAppState& state, CaptureText text) {
  // Stored first, so the state keeps the capture even when building the editor fails below.
  state->pending_capture.store(text);
  if (auto overlay = app.get_window_by_label("overlay")) (void)overlay->close();

  auto editor = app.get_window_by_label("editor");
  if (!editor) {
    auto built = app.build_webview_window(editor_window_options());
    if (!built) return fail(built.error());
    // A newly built page needs time to load before it can receive the event, so a worker sends it
    // later; the handle and the text are captured by value for that worker.
    return framework::spawn_detached_thread(
        [editor = *built, text = std::move(text)] { emit_capture_ready_later(editor, text); });
  }
  (void)editor->emit_event("capture-ready", text);
  (void)editor->show();
  (void)editor->set_focus();
  return {};
}

void emit_capture_ready_later(framework::WindowHandle editor, CaptureText text) {
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  (void)editor.emit_event("capture-ready", text);
}

void emit_auto_claude_later(framework::AppHandle app) {
  std::this_thread::sleep_for(std::chrono::milliseconds(1600));
  // Nothing is sent when the editor has been closed by the time the worker wakes; the payload is
  // JSON null.
  if (auto editor = app.get_window_by_label("editor")) (void)editor->emit_event("auto-claude", Json(nullptr));
}

}  // namespace orvo::capture
