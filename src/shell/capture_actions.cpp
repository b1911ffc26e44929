/*
 * Bundles the capture subsystem's overlay, region-to-editor and full-screen functions into the
 * actions the shell hands out.
 */
#include "shell/capture_actions.h"

#include "capture/capture_commands.h"
#include "capture/overlay_window.h"

namespace orvo::shell {

CaptureActions capture_actions() {
  return CaptureActions{capture::open_overlay, capture::capture_and_open_editor, capture::capture_fullscreen};
}

}  // namespace orvo::shell
