#include "platform/own_folder.h"

#include <windows.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/path_text.h"
#include "platform/windows/system_message.h"
#include "platform/windows/unique_handle.h"

namespace orvo::platform {
namespace {

std::string system_error_text(const std::filesystem::path& path, DWORD code) {
  return path_text(path) + ": " + system_message(code);
}

HANDLE handle_of(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

bool write_all(HANDLE file, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    bytes = bytes.subspan(written);
  }
  return true;
}

}  // namespace

Result<OwnFolder> OwnFolder::open(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  if (error) return fail(path_text(folder.parent_path()) + ": " + error.message());
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return fail(system_error_text(folder, GetLastError()));
  }

  // The reparse point itself is opened, never what it leads to. Without delete sharing the
  // folder can be neither renamed nor removed while it is held, so no junction can take its
  // place between this check and the files created in it.
  UniqueHandle directory(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | FILE_ADD_FILE | FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!directory) return fail(system_error_text(folder, GetLastError()));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(directory.get(), &info)) return fail(system_error_text(folder, GetLastError()));
  // Wine opens what a link leads to even with FILE_FLAG_OPEN_REPARSE_POINT and shows the
  // link only in the attributes read by path; the folder is held, so the path still names it.
  const DWORD path_attributes = GetFileAttributesW(folder.c_str());
  const bool is_link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
                       (path_attributes != INVALID_FILE_ATTRIBUTES && (path_attributes & FILE_ATTRIBUTE_REPARSE_POINT));
  if (is_link) {
    return fail("The captures folder " + path_text(folder) +
                " is a junction or symbolic link; captures are saved only into a folder of its own");
  }
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return fail(system_error_text(folder, ERROR_DIRECTORY));
  }
  return OwnFolder(folder, reinterpret_cast<std::intptr_t>(directory.release()));
}

OwnFolder::OwnFolder(OwnFolder&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, 0)) {}

OwnFolder::~OwnFolder() {
  if (handle_) CloseHandle(handle_of(handle_));
}

Result<bool> OwnFolder::create_file(const std::string& name, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path path = path_ / path_from_text(name);
  // CREATE_NEW fails on any existing name, a link or junction of that name included.
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return false;
    return fail(system_error_text(path, code));
  }
  if (!write_all(file.get(), bytes)) {
    const DWORD code = GetLastError();
    // Removed through the handle it was written with, so nothing else of that name goes.
    FILE_DISPOSITION_INFO remove{TRUE};
    SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove);
    return fail(system_error_text(path, code));
  }
  return true;
}

}  // namespace orvo::platform
