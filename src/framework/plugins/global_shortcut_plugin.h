#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/plugin.h"

namespace orvo::framework {

enum class Modifier : unsigned { control = 1, shift = 2, alt = 4, super = 8 };

struct Shortcut {
  unsigned modifiers = 0;  // Modifier bits
  char key = 0;            // a letter, upper case
  int id() const { return static_cast<int>(modifiers << 8 | static_cast<unsigned char>(key)); }
};

enum class ShortcutState { pressed, released };

struct ShortcutEvent {
  int id = 0;
  ShortcutState state = ShortcutState::pressed;
};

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
