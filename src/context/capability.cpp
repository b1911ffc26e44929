/*
 * Lists the framework operations the pages may call, grouped by part, and builds the permission
 * set from them. Each name has the form "plugin:<part>|<operation>" and is allowed by one grant
 * for local pages in the capability windows. The set also carries the URL patterns the link opener
 * accepts.
 */
#include "context/capability.h"

#include <vector>
#include <string>
#include <utility>

namespace orvo::context {

namespace {

using Part = std::pair<std::string_view, std::vector<std::string_view>>;

// The core default set, the opener's default set, four clipboard permissions and window close.
const std::vector<Part> granted_by_part = {
    {"app",
     {"version", "name", "identifier", "bundle_type", "supports_multiple_windows", "register_listener",
      "remove_listener", "framework_version"}},
    {"event", {"listen", "unlisten", "emit", "emit_to"}},
    {"image", {"new", "from_bytes", "from_path", "rgba", "size"}},
    {"menu",
     {"new", "append", "prepend", "insert", "remove", "remove_at", "items", "get", "popup", "create_default",
      "set_as_app_menu", "set_as_window_menu", "text", "set_text", "is_enabled", "set_enabled", "set_accelerator",
      "set_as_windows_menu_for_nsapp", "set_as_help_menu_for_nsapp", "is_checked", "set_checked", "set_icon"}},
    {"path", {"resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename", "is_absolute"}},
    {"resources", {"close"}},
    {"tray",
     {"new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_title", "set_visible",
      "set_temp_dir_path", "set_icon_as_template", "set_icon_with_as_template", "set_show_menu_on_left_click"}},
    {"webview", {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools"}},
    {"window",
     {"close", "get_all_windows", "scale_factor", "inner_position", "outer_position", "inner_size", "outer_size",
      "is_fullscreen", "is_minimized", "is_maximized", "is_focused", "is_decorated", "is_resizable",
      "is_maximizable", "is_minimizable", "is_closable", "is_visible", "is_enabled", "title", "current_monitor",
      "primary_monitor", "monitor_from_point", "available_monitors", "cursor_position", "theme",
      "is_always_on_top", "activity_name", "scene_identifier", "internal_toggle_maximize"}},
    {"clipboard-manager", {"read_text", "write_text", "read_image", "write_image"}},
    {"opener", {"open_url", "reveal_item_in_dir"}},
};

}  // namespace

// Names come out in table order, part by part; the same operation word under two parts, such as
// set_icon in menu and tray, gives two distinct names.
std::vector<std::string> granted_operations() {
  std::vector<std::string> names;
  for (const auto& [part, operations] : granted_by_part) {
    for (std::string_view operation : operations) {
      names.push_back("plugin:" + std::string(part) + "|" + std::string(operation));
    }
  }
  return names;
}

framework::CommandPermissions page_capability() {
  framework::CommandPermissions permissions;
  // One grant is built once and copied into each operation's list, so all operations share the
  // same conditions.
  framework::Grant grant;
  grant.local_pages = true;
  // The labels contain no "*", so each pattern matches only its exact window label.
  for (std::string_view label : capability_windows) grant.windows.push_back(framework::new_glob_pattern(std::string(label)));
  // Assignment replaces any earlier entry, so each name ends up with exactly one grant.
  for (const std::string& name : granted_operations()) permissions.allowed[name] = {grant};

  framework::UrlScope opener;
  for (const char* pattern : {"mailto:*", "tel:*", "http://*", "https://*"}) {
    opener.allow.push_back(framework::new_glob_pattern(pattern));
  }
  // Stored under "opener", the same part name the operation list uses.
  permissions.plugin_scopes["opener"] = std::move(opener);
  return permissions;
}

}  // namespace orvo::context
