#include <windows.h>

#include <vector>

#include "framework/plugins/hotkey_backend.h"

namespace orvo::framework {

namespace {

constexpr wchar_t window_class[] = L"OrvoFramletHotkeys";

UINT windows_modifiers(unsigned modifiers) {
  // Holding the keys gives one WM_HOTKEY, not one per auto-repeat.
  UINT flags = MOD_NOREPEAT;
  if (modifiers & unsigned(Modifier::control)) flags |= MOD_CONTROL;
  if (modifiers & unsigned(Modifier::shift)) flags |= MOD_SHIFT;
  if (modifiers & unsigned(Modifier::alt)) flags |= MOD_ALT;
  if (modifiers & unsigned(Modifier::super)) flags |= MOD_WIN;
  return flags;
}

// RegisterHotKey on a message-only window of the thread that makes the backend (the GUI
// thread, whose message loop dispatches WM_HOTKEY to it). Windows reports presses only.
class WindowsHotkeys : public HotkeyBackend {
 public:
  explicit WindowsHotkeys(Listener listener) : listener_(std::move(listener)) {
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = &WindowsHotkeys::window_procedure;
    description.hInstance = GetModuleHandleW(nullptr);
    description.lpszClassName = window_class;
    // A second backend finds the class registered already, which is as good.
    RegisterClassExW(&description);
    window_ = CreateWindowExW(0, window_class, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }

  ~WindowsHotkeys() override {
    if (!window_) return;
    for (std::size_t i = 0; i < grabs_.size(); ++i) UnregisterHotKey(window_, hotkey_id(i));
    DestroyWindow(window_);
  }

  bool ready() const { return window_ != nullptr; }

  Status grab(const Shortcut& shortcut) override {
    const int id = hotkey_id(grabs_.size());
    // Letters are their own virtual-key codes ('P' is 0x50).
    if (!RegisterHotKey(window_, id, windows_modifiers(shortcut.modifiers), static_cast<unsigned char>(shortcut.key))) {
      if (GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED) return fail("HotKey already registered");
      return fail("RegisterHotKey failed with Windows error code " + std::to_string(GetLastError()));
    }
    grabs_.push_back(shortcut);
    return {};
  }

 private:
  static int hotkey_id(std::size_t index) { return static_cast<int>(index) + 1; }

  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<WindowsHotkeys*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_HOTKEY && self) {
      const auto index = static_cast<std::size_t>(wparam) - 1;
      if (index < self->grabs_.size()) self->listener_(self->grabs_[index], ShortcutState::pressed);
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  Listener listener_;
  HWND window_ = nullptr;
  std::vector<Shortcut> grabs_;
};

}  // namespace

std::unique_ptr<HotkeyBackend> make_hotkey_backend(HotkeyBackend::Listener listener) {
  auto backend = std::make_unique<WindowsHotkeys>(std::move(listener));
  if (!backend->ready()) return nullptr;
  return backend;
}

}  // namespace orvo::framework
