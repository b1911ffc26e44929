/*
 * Starts threads in two ways: a detached std::thread whose start failure becomes a Status, and
 * named pthreads with a chosen stack size that are joined through their handle. start_thread moves
 * the work to the heap and passes it to the new thread through run_work, which owns it from then
 * on; join_thread waits for a handle that start_thread returned.
 */
#include "framework/threads.h"

#include <pthread.h>

#include <cstring>
#include <system_error>
#include <thread>

namespace orvo::framework {

Status spawn_detached_thread(std::function<void()> work) {
  try {
    std::thread(std::move(work)).detach();
  } catch (const std::system_error& error) {
    return fail(std::string("unable to start a worker thread: ") + error.what());
  }
  return {};
}

}  // namespace orvo::framework

namespace orvo::framework::detail {

namespace {
void* run_work(void* raw) {
  std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(raw));
  (*work)();
  return nullptr;
}
}  // namespace

Result<unsigned long> start_thread(const std::string& name, std::size_t stack_size, std::function<void()> work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // A stack size the system refuses skips creating the thread and is reported the same way as a
  // create failure.
  int error = pthread_attr_setstacksize(&attributes, stack_size);
  pthread_t thread{};
  auto* owned = new std::function<void()>(std::move(work));
  if (error == 0) error = pthread_create(&thread, &attributes, run_work, owned);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    // A thread that never started never took the work, so it is freed here.
    delete owned;
    return fail(std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")");
  }
  // Linux keeps 15 characters of a thread's name.
  pthread_setname_np(thread, name.substr(0, 15).c_str());
  return static_cast<unsigned long>(thread);
}

Status join_thread(unsigned long thread) {
  int error = pthread_join(static_cast<pthread_t>(thread), nullptr);
  if (error != 0) return fail(std::strerror(error));
  return {};
}

}  // namespace orvo::framework::detail
