#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "framework/json.h"
#include "framework/managed_state.h"
#include "framework/page_value.h"
#include "framework/payload_store.h"
#include "framework/window_options.h"
#include "platform/result.h"

class QImage;

namespace orvo::framework {

class AppCore;
class WindowHandle;

// A copyable handle to the running application, usable from any thread: window work is
// carried out on the main thread (blocking where a result is needed).
class AppHandle {
 public:
  AppHandle() = default;
  explicit AppHandle(std::shared_ptr<AppCore> core) : core_(std::move(core)) {}

  // Queued onto the main thread, also when called there.
  void run_on_main(std::function<void()> work) const;
  // Runs on the main thread and waits for it; the work runs inline when already there.
  void run_on_main_blocking(const std::function<void()>& work) const;

  Result<WindowHandle> build_webview_window(const WindowOptions& options) const;
  std::optional<WindowHandle> get_window_by_label(const std::string& label) const;

  // Delivers to every page, in every window, that listens for the name.
  Status emit_event(const std::string& name, const PageValue& payload) const;

  // A small picture of a large string value, sent along with the value to every page it goes
  // to from now on (the latest one set replaces the one before); any thread.
  void set_value_preview(std::shared_ptr<const std::string> value, PayloadStore::Preview preview) const;

  ManagedState& state() const;
  template <typename T>
  std::shared_ptr<T> state_get() const {
    return state().get<T>();
  }

  [[noreturn]] void exit_process(int code) const;

  AppCore* core() const { return core_.get(); }

 private:
  std::shared_ptr<AppCore> core_;
};

// A window named by its label; operations on a window that has gone fail with a message.
class WindowHandle {
 public:
  WindowHandle(AppHandle app, std::string label) : app_(std::move(app)), label_(std::move(label)) {}

  const std::string& label() const { return label_; }
  const AppHandle& app() const { return app_; }

  // Un-minimised, on the current workspace.
  Status show() const;
  // Raised and given the keyboard focus.
  Status set_focus() const;
  // In physical pixels of the virtual desktop.
  Status set_position(Position physical) const;
  Status set_size(Size physical) const;
  Status close() const;
  Status emit_event(const std::string& name, const PageValue& payload) const { return app_.emit_event(name, payload); }
  // A picture painted beneath a transparent page (the overlay's frozen screens).
  Status set_background(const QImage& image) const;
  // Runs on the main thread once the window has closed, however it was closed (its page may
  // then be kept warm for a later window of its label).
  Status on_closed(std::function<void()> done) const;

 private:
  Status on_window(const std::function<void(class WebviewWindow&)>& work) const;
  AppHandle app_;
  std::string label_;
};

}  // namespace orvo::framework
