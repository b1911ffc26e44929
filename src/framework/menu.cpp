/*
 * Builds menu entries and menus as Results; only an item with an empty id fails, and a separator
 * has an empty id and label and is enabled.
 */
#include "framework/menu.h"

namespace orvo::framework {

Result<MenuEntry> new_menu_item(std::string id, std::string label, bool enabled,
                                std::optional<std::string> accelerator) {
  if (id.empty()) return fail("a menu item needs an id");
  return MenuEntry{false, std::move(id), std::move(label), enabled, std::move(accelerator)};
}

Result<MenuEntry> new_menu_separator() { return MenuEntry{true, {}, {}, true, std::nullopt}; }

Result<Menu> new_menu_with_items(std::vector<MenuEntry> entries) { return Menu{std::move(entries)}; }

}  // namespace orvo::framework
