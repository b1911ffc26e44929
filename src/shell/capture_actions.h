#pragma once

#include <functional>

#include "framework/app_handle.h"
#include "platform/result.h"
#include "state/app_state.h"

namespace orvo::shell {

// What the tray menu and the shortcut start. Given to the handlers so that their rules can
// be exercised without capturing the screen.
struct CaptureActions {
  std::function<void(const framework::AppHandle&)> open_overlay;
  std::function<Status(const framework::AppHandle&, const SharedAppState&, const Region&)> capture_and_open_editor;
  // Runs to its end on the calling (worker) thread.
  std::function<void(framework::AppHandle, SharedAppState)> capture_fullscreen;
};

// The program's own: the overlay, the region capture and the full-screen capture.
CaptureActions capture_actions();

}  // namespace orvo::shell
