#include "capture/captures_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "platform/file_descriptor.h"
#include "platform/paths.h"

namespace orvo::capture {
namespace {

using platform::FileDescriptor;

// Saves within one millisecond, or after the clock was set back, meet names taken already.
constexpr std::uint64_t name_attempts = 1000;

std::string system_error_text(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::strerror(error);
}

Result<FileDescriptor> open_own_folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  if (error) return fail(folder.parent_path().string() + ": " + error.message());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fail(system_error_text(folder, errno));

  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int open_error = errno;
    struct stat link {};
    if (::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      return fail("The captures folder " + folder.string() +
                  " is a symbolic link; captures are saved only into a folder of its own");
    }
    return fail(system_error_text(folder, open_error));
  }
  FileDescriptor directory(fd);
  // Checked on the opened folder itself, so it cannot be swapped between check and use.
  struct stat info {};
  if (::fstat(directory.get(), &info) != 0) return fail(system_error_text(folder, errno));
  if (info.st_uid != ::geteuid()) {
    return fail("The captures folder " + folder.string() +
                " belongs to another user; captures are saved only into a folder of your own");
  }
  return directory;
}

}  // namespace

std::filesystem::path captures_folder() { return platform::temp_dir() / "OrvoFramlet"; }

Result<std::filesystem::path> save_capture_file(const std::filesystem::path& folder,
                                                std::span<const std::uint8_t> bytes, std::uint64_t unix_ms) {
  auto directory = open_own_folder(folder);
  if (!directory) return fail(directory.error());

  for (std::uint64_t attempt = 0; attempt < name_attempts; ++attempt) {
    const std::string name = "orvofram-" + std::to_string(unix_ms + attempt) + ".png";
    const int fd = ::openat(directory->get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fail(system_error_text(folder / name, errno));
    }
    FileDescriptor file(fd);
    int error = platform::write_all(file.get(), bytes.data(), bytes.size());
    const int close_error = file.close();
    if (error == 0) error = close_error;
    if (error != 0) {
      ::unlinkat(directory->get(), name.c_str(), 0);
      return fail(system_error_text(folder / name, error));
    }
    return folder / name;
  }
  return fail("The captures folder " + folder.string() + " has no free file name for this moment");
}

}  // namespace orvo::capture
