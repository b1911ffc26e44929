#include "platform/paths.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <memory>

namespace orvo::platform {
namespace {

struct CoTaskMemRelease {
  void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

}  // namespace

std::filesystem::path temp_dir() {
  std::wstring dir(MAX_PATH + 1, L'\0');
  for (;;) {
    const DWORD length = GetTempPathW(static_cast<DWORD>(dir.size()), dir.data());
    // Only a broken profile gives no folder; the system's own one is then the one to use.
    if (length == 0) return std::filesystem::path(L"C:\\Windows\\Temp\\");
    if (length < dir.size()) {
      dir.resize(length);
      return std::filesystem::path(dir);
    }
    dir.resize(length + 1);
  }
}

Result<std::filesystem::path> roaming_data_dir() {
  wchar_t* raw = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &raw);
  std::unique_ptr<wchar_t, CoTaskMemRelease> folder(raw);
  if (FAILED(result) || !folder) return fail("unknown path");
  return std::filesystem::path(folder.get());
}

}  // namespace orvo::platform
