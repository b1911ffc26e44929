#pragma once

#include <functional>

namespace orvo::framework {

// Runs a task on the framework's pool of worker threads.
void spawn_async(std::function<void()> task);

}  // namespace orvo::framework
