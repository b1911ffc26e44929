/*
 * Reads one environment variable, growing the buffer until the value fits, and rejects values that
 * are not valid UTF-16.
 */
#include "platform/windows/environment.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace orvo::platform {

std::optional<std::wstring> environment_variable(const wchar_t* name) {
  std::wstring value(64, L'\0');
  for (;;) {
    // A result of 0 with any other code counts as an empty value, so the last error is cleared
    // first.
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      value.clear();
      break;
    }
    if (length < value.size()) {
      value.resize(length);
      break;
    }
    value.resize(length);  // the size needed, the terminating NUL included
  }
  if (!narrow_exact(value)) return std::nullopt;
  return value;
}

}  // namespace orvo::platform
