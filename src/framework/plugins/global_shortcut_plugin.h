#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/plugin.h"
#include "framework/plugins/shortcut.h"

namespace orvo::framework {

using ShortcutHandler = std::function<void(const AppHandle&, const Shortcut&, const ShortcutEvent&)>;

class HotkeyBackend;

// The plug-in's state, found through the managed state: registers system-wide shortcuts
// whose presses and releases go to the handler given when the plug-in was made.
class GlobalShortcuts {
 public:
  GlobalShortcuts(AppHandle app, ShortcutHandler handler);
  ~GlobalShortcuts();
  Status register_shortcut(const Shortcut& shortcut);

 private:
  AppHandle app_;
  ShortcutHandler handler_;
  std::unique_ptr<HotkeyBackend> backend_;
};

class GlobalShortcutPlugin : public Plugin {
 public:
  explicit GlobalShortcutPlugin(ShortcutHandler handler) : handler_(std::move(handler)) {}
  std::string name() const override { return "global-shortcut"; }
  void initialize(const AppHandle& app) override;

 private:
  ShortcutHandler handler_;
};

}  // namespace orvo::framework
