/*
 * Lets any thread act on the running application by sending the work to the core's thread. Calls
 * that need a result block through run_on_main_blocking, and the rest are queued. WindowHandle
 * looks its window up by label each time on that thread, so a window that has gone yields an error
 * rather than a dangling pointer.
 */
#include "framework/app_handle.h"

#include <QMetaObject>
#include <QThread>
#include <cstdio>
#include <unistd.h>

#include "framework/app_core.h"
#include "framework/native_window.h"
#include "framework/webview_window.h"

namespace orvo::framework {

namespace {
Status gone() { return fail("the application has ended"); }
}  // namespace

void AppHandle::run_on_main(std::function<void()> work) const {
  // An empty handle silently drops the work.
  if (!core_) return;
  QMetaObject::invokeMethod(core_.get(), std::move(work), Qt::QueuedConnection);
}

void AppHandle::run_on_main_blocking(const std::function<void()>& work) const {
  if (!core_) return;
  // Run inline on the main thread, because a blocking queued call to the thread it is made from
  // would deadlock.
  if (QThread::currentThread() == core_->thread()) {
    work();
  } else {
    QMetaObject::invokeMethod(core_.get(), work, Qt::BlockingQueuedConnection);
  }
}

Result<WindowHandle> AppHandle::build_webview_window(const WindowOptions& options) const {
  if (!core_) return fail("the application has ended");
  // Stays a failure if the work never ran.
  Result<WindowHandle> result = fail("the window was not built");
  run_on_main_blocking([&] {
    auto created = core_->create_window(options);
    if (created) result = WindowHandle(*this, options.label);
    else result = fail(created.error());
  });
  return result;
}

std::optional<WindowHandle> AppHandle::get_window_by_label(const std::string& label) const {
  bool exists = false;
  run_on_main_blocking([&] { exists = core_->window(label) != nullptr; });
  if (!exists) return std::nullopt;
  return WindowHandle(*this, label);
}

Status AppHandle::emit_event(const std::string& name, const PageValue& payload) const {
  if (!core_) return gone();
  // On the main thread at once: a queued send would wait behind work already queued there,
  // such as the overlay's teardown after a capture.
  if (QThread::currentThread() == core_->thread()) {
    // Runs inline, so the event reaches the pages before anything already queued.
    core_->emit_event(name, payload);
    return {};
  }
  // The copy keeps the core alive until the queued work has run.
  auto core = core_;
  run_on_main([core, name, payload] { core->emit_event(name, payload); });
  return {};
}

void AppHandle::set_value_preview(std::shared_ptr<const std::string> value, PayloadStore::Preview preview) const {
  if (core_) core_->payloads().set_preview(std::move(value), std::move(preview));
}

ManagedState& AppHandle::state() const { return core_->state(); }

void AppHandle::exit_process(int code) const {
  // _exit skips stdio's flushing, so pending output is written first.
  std::fflush(nullptr);
  // At once: no window is closed first and no further event is handled.
  _exit(code);
}

Status WindowHandle::on_window(const std::function<void(WebviewWindow&)>& work) const {
  if (!app_.core()) return gone();
  bool found = false;
  app_.run_on_main_blocking([&] {
    // Looked up on the main thread each time, so a window closed since the handle was made is
    // found missing.
    if (auto* window = app_.core()->window(label_)) {
      found = true;
      work(*window);
    }
  });
  if (!found) return fail("window not found: " + label_);
  return {};
}

Status WindowHandle::show() const {
  return on_window([](WebviewWindow& window) { window.show_window(); });
}

Status WindowHandle::set_position(Position physical) const {
  return on_window([physical](WebviewWindow& window) { move_window_to(window, physical); });
}

Status WindowHandle::set_size(Size physical) const {
  return on_window([physical](WebviewWindow& window) { resize_window_to(window, physical); });
}

Status WindowHandle::set_focus() const {
  return on_window([](WebviewWindow& window) { window.focus_window(); });
}

Status WindowHandle::close() const {
  // this is used only while on_window blocks, so the handle outlives the work.
  return on_window([this](WebviewWindow&) { app_.core()->close_window(label_); });
}

Status WindowHandle::on_closed(std::function<void()> done) const {
  return on_window([&](WebviewWindow& window) {
    // Single-shot, so done runs once even if the window is later reused from a warm page and
    // closed again.
    QObject::connect(&window, &WebviewWindow::closed, &window, std::move(done), Qt::SingleShotConnection);
  });
}

Status WindowHandle::set_background(const QImage& image) const {
  return on_window([&](WebviewWindow& window) { window.set_background(image); });
}

}  // namespace orvo::framework
