#include "framework/plugins/hotkey_backend.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/process.h"

namespace orvo::framework {
namespace {

const Shortcut capture_shortcut{unsigned(Modifier::control) | unsigned(Modifier::shift), 'P'};

// Handles this thread's messages until `done` holds (or a generous limit passes).
template <typename Condition>
bool pump_until(Condition done) {
  const ULONGLONG give_up = GetTickCount64() + 60'000;
  while (!done()) {
    if (GetTickCount64() > give_up) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  return true;
}

void send_key(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
}

// One keystroke is one press. (Holding the keys gives one press too on Windows, through
// MOD_NOREPEAT; Wine 8 ignores that flag and sends one WM_HOTKEY per auto-repeat, so the hold
// cannot be shown here.)
TEST(WindowsHotkeys, CtrlShiftPIsRegisteredAndAKeystrokeIsOnePress) {
  int presses = 0;
  auto backend = make_hotkey_backend([&](const Shortcut& shortcut, ShortcutState state) {
    EXPECT_EQ(shortcut.id(), capture_shortcut.id());
    if (state == ShortcutState::pressed) ++presses;
  });
  ASSERT_TRUE(backend);
  ASSERT_TRUE(backend->grab(capture_shortcut).has_value());
  // Registered with exactly these keys: nobody else gets Ctrl+Shift+P now.
  EXPECT_FALSE(RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_SHIFT, 0x50));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));

  send_key(VK_CONTROL, true);
  send_key(VK_SHIFT, true);
  send_key('P', true);
  send_key('P', false);
  send_key(VK_SHIFT, false);
  send_key(VK_CONTROL, false);
  ASSERT_TRUE(pump_until([&] { return presses > 0; }));
  // Whatever the keystroke queued comes before this marker.
  bool marker = false;
  PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
  pump_until([&] {
    MSG message;
    if (PeekMessageW(&message, nullptr, WM_APP, WM_APP, PM_REMOVE)) marker = true;
    return marker;
  });
  EXPECT_EQ(presses, 1);
}

// Another program holding the keys: started with pipes of its own, so that it keeps them
// until its standard input is closed.
class Holder {
 public:
  Holder() {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE child_in = nullptr, child_out = nullptr;
    CreatePipe(&child_in, &to_child_, &inheritable, 0);
    CreatePipe(&from_child_, &child_out, &inheritable, 0);
    SetHandleInformation(to_child_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(from_child_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_in;
    startup.hStdOutput = child_out;
    startup.hStdError = child_out;
    std::wstring line = L"\"" + (platform::executable_dir().value() / L"hold_hotkey.exe").native() + L"\"";
    started_ = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                              &startup, &process_);
    CloseHandle(child_in);
    CloseHandle(child_out);
  }
  ~Holder() {
    release();
    CloseHandle(from_child_);
    if (started_) {
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
  }
  std::string first_line() {
    std::string line;
    char byte;
    DWORD got = 0;
    while (ReadFile(from_child_, &byte, 1, &got, nullptr) && got == 1 && byte != '\n') line += byte;
    return line;
  }
  void release() {
    if (to_child_) CloseHandle(std::exchange(to_child_, nullptr));
    if (started_) WaitForSingleObject(process_.hProcess, 60'000);
  }
  bool started_ = false;

 private:
  HANDLE to_child_ = nullptr;
  HANDLE from_child_ = nullptr;
  PROCESS_INFORMATION process_{};
};

TEST(WindowsHotkeys, KeysHeldByAnotherProgramAreRefused) {
  Holder holder;
  ASSERT_TRUE(holder.started_);
  ASSERT_EQ(holder.first_line(), "held");

  auto backend = make_hotkey_backend([](const Shortcut&, ShortcutState) {});
  ASSERT_TRUE(backend);
  auto refused = backend->grab(capture_shortcut);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "HotKey already registered");

  holder.release();
  EXPECT_TRUE(backend->grab(capture_shortcut).has_value());
}

}  // namespace
}  // namespace orvo::framework
