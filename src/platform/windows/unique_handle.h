/*
 * Owns one kernel handle and closes it on reset or destruction; a move hands over ownership and
 * leaves the source empty.
 */
#pragma once

#include <windows.h>

#include <utility>

namespace orvo::platform {

// A kernel handle, closed when it goes out of scope.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  // INVALID_HANDLE_VALUE is stored as null, so a single bool test catches failure from either kind
  // of API.
  explicit UniqueHandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  ~UniqueHandle() { reset(); }

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  [[nodiscard]] HANDLE release() { return std::exchange(handle_, nullptr); }
  void reset(HANDLE handle = nullptr) {
    if (handle_) CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace orvo::platform
