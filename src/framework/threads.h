#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/result.h"

namespace orvo::framework {

// A thread with a name and a stack size of its own, joined for its result.
template <typename T>
class JoinHandle {
 public:
  struct Shared {
    std::optional<T> value;
    bool failed = false;
    std::string failure;
  };
  JoinHandle(unsigned long thread, std::shared_ptr<Shared> shared) : thread_(thread), shared_(std::move(shared)) {}
  JoinHandle(JoinHandle&&) noexcept = default;
  JoinHandle(const JoinHandle&) = delete;
  Result<T> join();

 private:
  unsigned long thread_;
  std::shared_ptr<Shared> shared_;
};

namespace detail {
Result<unsigned long> start_thread(const std::string& name, std::size_t stack_size, std::function<void()> work);
Status join_thread(unsigned long thread);
}  // namespace detail

// Starts a detached thread with the default stack; fails with the system's reason when no
// thread can be started (none left, no memory for its stack), instead of throwing.
Status spawn_detached_thread(std::function<void()> work);

// The work's exceptions end the thread as failed; join() then reports the failure.
template <typename T>
Result<JoinHandle<T>> spawn_named_thread(const std::string& name, std::size_t stack_size, std::function<T()> work) {
  auto shared = std::make_shared<typename JoinHandle<T>::Shared>();
  auto started = detail::start_thread(name, stack_size, [shared, work = std::move(work)] {
    try {
      shared->value.emplace(work());
    } catch (const std::exception& error) {
      shared->failed = true;
      shared->failure = error.what();
    } catch (...) {
      shared->failed = true;
      shared->failure = "unknown failure";
    }
  });
  if (!started) return fail(started.error());
  return JoinHandle<T>(*started, shared);
}

template <typename T>
Result<T> JoinHandle<T>::join() {
  if (auto joined = detail::join_thread(thread_); !joined) return fail(joined.error());
  if (shared_->failed || !shared_->value) return fail(shared_->failure);
  return std::move(*shared_->value);
}

}  // namespace orvo::framework
