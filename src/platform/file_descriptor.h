#pragma once

#include <cstddef>
#include <utility>

namespace orvo::platform {

// An open POSIX file descriptor, closed when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  // Closes now, so that an error only closing reports (a delayed write) is seen: 0 or errno.
  int close();

 private:
  int fd_;
};

// Writes every byte, resuming after interruptions and short writes: 0 or errno.
int write_all(int fd, const void* data, std::size_t size);

}  // namespace orvo::platform
