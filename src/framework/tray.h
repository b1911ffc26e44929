#pragma once

#include <functional>
#include <string>

#include "framework/app_context.h"
#include "framework/app_handle.h"
#include "framework/menu.h"
#include "platform/result.h"

namespace orvo::framework {

enum class TrayIconEventKind { click, double_click, move };

struct TrayIconOptions {
  Menu menu;
  std::string tooltip;
  AppIcon icon;
  bool icon_as_template = false;  // only macOS uses it
  bool menu_on_left_click = true;
  std::function<void(const std::string& item_id)> on_menu_event;
  std::function<void(TrayIconEventKind)> on_icon_event;
};

// The icon stays in the notification area until the process ends.
Status build_tray_icon(const AppHandle& app, TrayIconOptions options);

}  // namespace orvo::framework
