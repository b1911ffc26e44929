#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/result.h"

namespace orvo::platform {

// A folder of this user's own, held open while files are created in it. It may lie in a
// folder other users write into (the temporary folder), so a folder that is a link (a
// symbolic link; on Windows also a junction or any other reparse point) is refused, and on
// Linux one that belongs to another user; the folder is checked as opened, and it stays the
// folder that was checked while it is held.
class OwnFolder {
 public:
  // Creates the folder (this user's alone) and any missing parent when missing.
  static Result<OwnFolder> open(const std::filesystem::path& folder);

  OwnFolder(OwnFolder&& other) noexcept;
  OwnFolder& operator=(OwnFolder&&) = delete;
  ~OwnFolder();

  // Writes `bytes` as the new file `name` in the folder. False when something of that name
  // exists already: it is neither overwritten nor followed. A failed write removes the file.
  Result<bool> create_file(const std::string& name, std::span<const std::uint8_t> bytes);

 private:
  OwnFolder(std::filesystem::path path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}

  std::filesystem::path path_;
  std::intptr_t handle_;  // the opened folder: a file descriptor, or a Windows HANDLE
};

}  // namespace orvo::platform
