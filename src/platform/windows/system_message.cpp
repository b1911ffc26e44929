/*
 * Turns Windows error codes into UTF-8 text with FormatMessageW, falling back to the number when
 * the system has no message.
 */
#include "platform/windows/system_message.h"

#include <windows.h>

#include <memory>

#include "platform/windows/wide_text.h"

namespace orvo::platform {
namespace {

struct LocalRelease {
  void operator()(wchar_t* text) const { LocalFree(text); }
};

}  // namespace

std::string system_message(std::uint32_t code) {
  wchar_t* raw = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      0, reinterpret_cast<wchar_t*>(&raw), 0, nullptr);
  // The buffer FormatMessageW allocated is freed with LocalFree on both returns.
  std::unique_ptr<wchar_t, LocalRelease> text(raw);
  if (length == 0 || !text) return "Windows error code " + std::to_string(code);
  std::wstring_view message(text.get(), length);
  // Trailing CR, LF and spaces go, so "Access is denied.\r\n" ends at the period.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
    message.remove_suffix(1);
  }
  return narrow_lossy(message);
}

std::string last_error_message() { return system_message(GetLastError()); }

}  // namespace orvo::platform
