#pragma once

#include <memory>
#include <mutex>

#include "capture/freezable_screens.h"
#include "platform/result.h"
#include "platform/screen_source.h"

namespace orvo::capture {

// The process's one view of the screens, opened on first use and kept (with its shared
// memory and buffers) for every later capture; frozen while the overlay is open.
class CaptureService {
 public:
  Result<FreezableScreens*> screens();

 private:
  std::mutex mutex_;
  std::unique_ptr<platform::ScreenSource> live_;
  std::unique_ptr<FreezableScreens> screens_;
};

}  // namespace orvo::capture
