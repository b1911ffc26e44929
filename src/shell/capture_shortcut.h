#pragma once

#include "framework/plugins/global_shortcut_plugin.h"
#include "shell/capture_actions.h"

namespace orvo::shell {

// Ctrl+Shift+P: a press opens the overlay; a release does nothing. AppState is not touched.
void on_capture_shortcut(const CaptureActions& actions, const framework::AppHandle& app,
                         const framework::Shortcut& shortcut, const framework::ShortcutEvent& event);

inline constexpr framework::Shortcut capture_shortcut{
    unsigned(framework::Modifier::control) | unsigned(framework::Modifier::shift), 'P'};

}  // namespace orvo::shell
