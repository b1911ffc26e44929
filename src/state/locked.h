#pragma once

#include <mutex>
#include <utility>

namespace orvo {

// One field behind its own lock. Each access is one read, one store or one
// read-and-set; nothing can fail while the lock is held.
template <typename T>
class Locked {
 public:
  explicit Locked(T initial) : value_(std::move(initial)) {}

  T read() const {
    std::lock_guard lock(mutex_);
    return value_;
  }

  void store(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }

  // Reads the value and sets another in the same locked step.
  T exchange(T value) {
    std::lock_guard lock(mutex_);
    return std::exchange(value_, std::move(value));
  }

 private:
  mutable std::mutex mutex_;
  T value_;
};

}  // namespace orvo
