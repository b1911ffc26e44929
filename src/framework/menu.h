/*
 * Plain data for a menu: an ordered list of entries, each a separator or an item with an id, a
 * label, an enabled flag and an optional accelerator.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace orvo::framework {

struct MenuEntry {
  // new_menu_separator sets this and leaves the id, label and accelerator empty.
  bool separator = false;
  std::string id;
  std::string label;
  bool enabled = true;
  std::optional<std::string> accelerator;
};

struct Menu {
  std::vector<MenuEntry> entries;
};

Result<MenuEntry> new_menu_item(std::string id, std::string label, bool enabled,
                                std::optional<std::string> accelerator);
Result<MenuEntry> new_menu_separator();
Result<Menu> new_menu_with_items(std::vector<MenuEntry> entries);

}  // namespace orvo::framework
