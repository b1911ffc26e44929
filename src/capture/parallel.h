#pragma once

#include <cstddef>
#include <functional>

namespace orvo::capture {

// How many threads a pass over a large image is worth splitting across.
std::size_t parallel_width();

// Runs task(0) to task(count - 1) on up to parallel_width() threads, the calling thread
// among them, each taking the next task not yet begun; returns when all have ended.
// Tasks must not throw. Several callers may run passes at the same time.
void run_in_parallel(std::size_t count, const std::function<void(std::size_t)>& task);

}  // namespace orvo::capture
