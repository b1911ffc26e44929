#pragma once

#include "framework/app_handle.h"
#include "platform/result.h"
#include "state/app_state.h"
#include "shell/capture_actions.h"

namespace orvo::shell {

// Runs once, as the event loop's first event: the shortcut, the tray menu and icon, and
// the hidden main window.
Status setup_app(const framework::AppHandle& app, SharedAppState state, CaptureActions actions);

}  // namespace orvo::shell
