/*
 * Opens the system screens under the mutex on the first call and returns the same wrapper
 * afterwards. A failed open is tried again next call.
 */
#include "capture/capture_service.h"

namespace orvo::capture {

Result<FreezableScreens*> CaptureService::screens() {
  std::lock_guard lock(mutex_);
  if (!screens_) {
    auto opened = platform::open_system_screens();
    if (!opened) return fail(opened.error());
    live_ = std::move(*opened);
    // live_ is declared before screens_, so it is destroyed after the wrapper built from it.
    screens_ = std::make_unique<FreezableScreens>(*live_);
  }
  return screens_.get();
}

}  // namespace orvo::capture
