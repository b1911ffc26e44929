/*
 * Maps the capture shortcut's events to the overlay: every state other than released opens it
 * through the injected actions.
 */
#include "shell/capture_shortcut.h"

namespace orvo::shell {

void on_capture_shortcut(const CaptureActions& actions, const framework::AppHandle& app, const framework::Shortcut&,
                         const framework::ShortcutEvent& event) {
  if (event.state == framework::ShortcutState::released) return;
  actions.open_overlay(app);
}

}  // namespace orvo::shell
