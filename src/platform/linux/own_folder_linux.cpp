/*
 * Opens the captures folder as a directory descriptor and creates files relative to it. open makes
 * missing parents, creates the folder with mode 0700, and refuses a symbolic link or a folder of
 * another user. create_file never replaces an existing name and removes a file whose write or
 * close failed.
 */
#include "platform/own_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/file_descriptor.h"

namespace orvo::platform {
namespace {

std::string system_error_text(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::strerror(error);
}

}  // namespace

Result<OwnFolder> OwnFolder::open(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  if (error) return fail(folder.parent_path().string() + ": " + error.message());
  // An existing folder is accepted here; its kind and owner are checked once it is open.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fail(system_error_text(folder, errno));

  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // errno is saved before lstat, which may overwrite it.
    const int open_error = errno;
    struct stat link {};
    if (::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      return fail("The captures folder " + folder.string() +
                  " is a symbolic link; captures are saved only into a folder of its own");
    }
    return fail(system_error_text(folder, open_error));
  }
  // Owning the descriptor from here on closes it on every failing return below.
  OwnFolder opened(folder, fd);
  // Checked on the opened folder itself, so it cannot be swapped between check and use.
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(system_error_text(folder, errno));
  if (info.st_uid != ::geteuid()) {
    return fail("The captures folder " + folder.string() +
                " belongs to another user; captures are saved only into a folder of your own");
  }
  return opened;
}

OwnFolder::OwnFolder(OwnFolder&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, -1)) {}

OwnFolder::~OwnFolder() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

Result<bool> OwnFolder::create_file(const std::string& name, std::span<const std::uint8_t> bytes) {
  const int directory = static_cast<int>(handle_);
  const int fd = ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    // An existing name gives false, not an error, and nothing is written.
    if (errno == EEXIST) return false;
    return fail(system_error_text(path_ / name, errno));
  }
  FileDescriptor file(fd);
  int error = write_all(file.get(), bytes.data(), bytes.size());
  const int close_error = file.close();
  // A write error wins over a close error, but the close is always done first.
  if (error == 0) error = close_error;
  if (error != 0) {
    ::unlinkat(directory, name.c_str(), 0);
    return fail(system_error_text(path_ / name, error));
  }
  return true;
}

}  // namespace orvo::platform
