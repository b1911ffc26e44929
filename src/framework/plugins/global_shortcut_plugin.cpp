/*
 * Global shortcuts through a hotkey backend: GlobalShortcuts builds the backend with a callback
 * that passes each press or release, with the app handle, to the handler, and register_shortcut
 * hands grabs to it. The plug-in registers one GlobalShortcuts in the app's managed state at
 * initialization.
 */
#include "framework/plugins/global_shortcut_plugin.h"

#include "framework/plugins/hotkey_backend.h"

namespace orvo::framework {

GlobalShortcuts::GlobalShortcuts(AppHandle app, ShortcutHandler handler)
    : app_(std::move(app)), handler_(std::move(handler)) {
  backend_ = make_hotkey_backend([this](const Shortcut& shortcut, ShortcutState state) {
    // An empty handler drops the event silently.
    if (handler_) handler_(app_, shortcut, ShortcutEvent{shortcut.id(), state});
  });
}

GlobalShortcuts::~GlobalShortcuts() = default;

Status GlobalShortcuts::register_shortcut(const Shortcut& shortcut) {
  // No backend means make_hotkey_backend gave none for this display, so each registration fails.
  if (!backend_) return fail("global shortcuts are not available on this display");
  return backend_->grab(shortcut);
}

void GlobalShortcutPlugin::initialize(const AppHandle& app) {
  // manage keeps the first value, so a second initialization leaves the first GlobalShortcuts
  // registered.
  app.state().manage(std::make_shared<GlobalShortcuts>(app, handler_));
}

}  // namespace orvo::framework
