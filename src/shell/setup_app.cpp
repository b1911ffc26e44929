/*
 * Does the start-up work handed to the builder's setup hook. It tries to register the capture
 * shortcut, creates the hidden, fixed-size main window, and builds the tray icon whose menu events
 * go to on_tray_menu_event. Only a failure of the menu or the tray icon is returned; the results
 * for the shortcut and the window are ignored.
 */
#include "shell/setup_app.h"

#include "context/app_config.h"
#include "framework/app_core.h"
#include "framework/plugins/global_shortcut_plugin.h"
#include "framework/tray.h"
#include "shell/capture_shortcut.h"
#include "shell/tray_menu.h"

namespace orvo::shell {

Status setup_app(const framework::AppHandle& app, SharedAppState state, CaptureActions actions) {
  // Held by another program: the tool runs without the shortcut and says nothing.
  if (auto shortcuts = app.state_get<framework::GlobalShortcuts>()) (void)shortcuts->register_shortcut(capture_shortcut);

  auto menu = build_tray_menu();
  if (!menu) return fail(menu.error());

  framework::WindowOptions main_window;
  main_window.label = "main";
  main_window.page = "index.html";
  main_window.title = context::product_name;
  main_window.inner_size = {420, 600};
  main_window.resizable = false;
  main_window.visible = false;
  (void)app.build_webview_window(main_window);

  framework::TrayIconOptions tray;
  tray.menu = std::move(*menu);
  tray.tooltip = context::product_name;
  tray.icon = app.core()->context().icon;
  tray.icon_as_template = true;
  tray.menu_on_left_click = true;
  // The handler owns copies of the actions, the handle and the shared state, so it keeps working
  // after setup_app returns.
  tray.on_menu_event = [actions = std::move(actions), app, state](const std::string& id) {
    on_tray_menu_event(actions, app, state, id);
  };
  tray.on_icon_event = [](framework::TrayIconEventKind) {};
  return framework::build_tray_icon(app, std::move(tray));
}

}  // namespace orvo::shell
