#pragma once

#include <string>
#include <string_view>

#include "framework/app_handle.h"
#include "framework/menu.h"
#include "state/app_state.h"
#include "shell/capture_actions.h"

namespace orvo::shell {

inline constexpr std::string_view region_item_label = "Capture Region    Ctrl+Shift+P";
inline constexpr std::string_view fullscreen_item_label = "Capture Fullscreen";
inline constexpr std::string_view snap_item_label = "Snap to Claude  \u2728";
inline constexpr std::string_view repeat_item_label = "Repeat Last Capture";
inline constexpr std::string_view quit_item_label = "Quit Orvo Framlet";

// The six entries in display order; any error stops the setup hook.
Result<framework::Menu> build_tray_menu();

// Acts on an activated item, by exact id; unknown ids do nothing.
void on_tray_menu_event(const CaptureActions& actions, const framework::AppHandle& app, const SharedAppState& state,
                        const std::string& id);

}  // namespace orvo::shell
