#pragma once

#include <functional>
#include <memory>

#include "framework/plugins/shortcut.h"
#include "platform/result.h"

namespace orvo::framework {

// The operating system's system-wide hot keys. Holding the keys gives one press.
class HotkeyBackend {
 public:
  using Listener = std::function<void(const Shortcut&, ShortcutState)>;
  virtual ~HotkeyBackend() = default;
  virtual Status grab(const Shortcut& shortcut) = 0;
};

std::unique_ptr<HotkeyBackend> make_hotkey_backend(HotkeyBackend::Listener listener);

}  // namespace orvo::framework
