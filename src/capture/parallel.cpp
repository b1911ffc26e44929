#include "capture/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace orvo::capture {
namespace {

struct Pass {
  const std::function<void(std::size_t)>* task = nullptr;
  std::size_t count = 0;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::mutex mutex;
  std::condition_variable finished;

  void work() {
    for (std::size_t index = next++; index < count; index = next++) {
      (*task)(index);
      if (++done == count) {
        std::lock_guard lock(mutex);
        finished.notify_all();
      }
    }
  }
};

// Threads started once and kept for the life of the process: a fresh thread per pass
// costs its start and, more, page faults on fresh scratch memory in every pass (the
// encoders keep their scratch per thread).
class WorkerPool {
 public:
  // Never destroyed: the workers sleep through the end of the process.
  static WorkerPool& instance() {
    static WorkerPool* pool = new WorkerPool(parallel_width() - 1);
    return *pool;
  }

  void run(std::size_t count, const std::function<void(std::size_t)>& task) {
    auto pass = std::make_shared<Pass>();
    pass->task = &task;
    pass->count = count;
    if (count > 1 && !workers_.empty()) {
      {
        std::lock_guard lock(mutex_);
        latest_ = pass;
        ++generation_;
      }
      wake_.notify_all();
    }
    pass->work();
    std::unique_lock lock(pass->mutex);
    pass->finished.wait(lock, [&] { return pass->done == pass->count; });
  }

 private:
  explicit WorkerPool(std::size_t threads) {
    for (std::size_t i = 0; i < threads; ++i) {
      try {
        workers_.emplace_back([this] { serve(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }

  void serve() {
    std::uint64_t seen = 0;
    for (;;) {
      std::shared_ptr<Pass> pass;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return generation_ != seen; });
        seen = generation_;
        pass = latest_;
      }
      pass->work();
    }
  }

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::uint64_t generation_ = 0;
  std::shared_ptr<Pass> latest_;
};

}  // namespace

std::size_t parallel_width() { return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8); }

void run_in_parallel(std::size_t count, const std::function<void(std::size_t)>& task) {
  if (count == 0) return;
  WorkerPool::instance().run(count, task);
}

}  // namespace orvo::capture
