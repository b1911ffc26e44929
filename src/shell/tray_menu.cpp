/*
 * Builds the tray menu and acts on its items. The menu holds four capture items, a separator and
 * quit. Events are matched by the item ids set here, which must stay in step with the branches of
 * on_tray_menu_event.
 */
#include "shell/tray_menu.h"

#include <iostream>

#include "framework/threads.h"

namespace orvo::shell {

Result<framework::Menu> build_tray_menu() {
  std::vector<framework::MenuEntry> entries;
  const std::pair<const char*, std::string_view> items[] = {
      {"region", region_item_label}, {"full", fullscreen_item_label}, {"snapclaude", snap_item_label},
      {"repeatlast", repeat_item_label}};
  // Stops at the first item the framework fails to create and returns its error.
  for (const auto& [id, label] : items) {
    auto item = framework::new_menu_item(id, std::string(label), true, std::nullopt);
    if (!item) return fail(item.error());
    entries.push_back(std::move(*item));
  }
  auto separator = framework::new_menu_separator();
  if (!separator) return fail(separator.error());
  entries.push_back(std::move(*separator));
  auto quit = framework::new_menu_item("quit", std::string(quit_item_label), true, std::nullopt);
  if (!quit) return fail(quit.error());
  entries.push_back(std::move(*quit));
  return framework::new_menu_with_items(std::move(entries));
}

void on_tray_menu_event(const CaptureActions& actions, const framework::AppHandle& app, const SharedAppState& state,
                        const std::string& id) {
  // The region item and the snap item differ only in the flag they store before the overlay opens.
  if (id == "region") {
    state->snap_to_claude.store(false);
    actions.open_overlay(app);
  } else if (id == "full") {
    // Detached: the menu handler returns at once. AppState is not touched here.
    auto started =
        framework::spawn_detached_thread([capture = actions.capture_fullscreen, app, state] { capture(app, state); });
    if (!started) std::cerr << "fullscreen capture failed: " << started.error() << std::endl;
  } else if (id == "snapclaude") {
    state->snap_to_claude.store(true);
    actions.open_overlay(app);
  } else if (id == "repeatlast") {
    std::optional<Region> stored = state->last_region.read();
    // With no region captured yet, repeat falls back to the region overlay.
    if (stored) {
      state->snap_to_claude.store(false);
      // A failed repeat shows nothing and changes nothing further.
      (void)actions.capture_and_open_editor(app, state, *stored);
    } else {
      actions.open_overlay(app);
    }
  } else if (id == "quit") {
    app.exit_process(0);
  }
}

}  // namespace orvo::shell
