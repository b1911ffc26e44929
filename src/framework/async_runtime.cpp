/*
 * Hands tasks to Qt's global thread pool to run later.
 */
#include "framework/async_runtime.h"

#include <QThreadPool>

namespace orvo::framework {

void spawn_async(std::function<void()> task) { QThreadPool::globalInstance()->start(std::move(task)); }

}  // namespace orvo::framework
