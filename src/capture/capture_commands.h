#pragma once

#include "framework/app_handle.h"
#include "platform/result.h"
#include "state/app_state.h"

namespace orvo::capture {

// Body of the command `capture_region`: records the rectangle as sent, then captures it.
Status capture_region(const framework::AppHandle& app, const SharedAppState& state, const Region& region);

// Captures the rectangle from every monitor and hands it to the editor; after a capture
// begun from "Snap to Claude" the editor is asked 1.6 s later to pass it on.
Status capture_and_open_editor(const framework::AppHandle& app, const SharedAppState& state, const Region& region);

// Body of the full-screen worker: the whole first monitor to the editor. Reports nothing
// but a failed editor window or delayed-event worker, on standard error.
void capture_fullscreen(framework::AppHandle app, SharedAppState state);

}  // namespace orvo::capture
