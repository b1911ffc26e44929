/*
 * POSIX versions of the owning descriptor's close and of a write loop that finishes short writes.
 */
#include "platform/file_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace orvo::platform {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::close() {
  // The handle is set to -1 before the result is checked, so the destructor never closes it a
  // second time.
  const int result = ::close(std::exchange(fd_, -1));
  return result == 0 ? 0 : errno;
}

int write_all(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace orvo::platform
