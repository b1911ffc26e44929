#include "framework/warm_pages.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "framework/app_core.h"
#include "framework/webview_window.h"

namespace orvo::framework {

namespace {

// What cannot be changed on a built window: a warm page of other settings is not adopted.
bool same_kind(const WindowOptions& a, const WindowOptions& b) {
  return a.page == b.page && a.decorations == b.decorations && a.always_on_top == b.always_on_top &&
         a.skip_taskbar == b.skip_taskbar && a.transparent == b.transparent &&
         a.bypass_window_manager == b.bypass_window_manager;
}

// How often a build put off by an open popup looks again; the popup is a menu the user reads.
constexpr int popup_recheck_ms = 100;

}  // namespace

WarmPages::Kind* WarmPages::find(const std::string& label) {
  auto found = std::ranges::find(kinds_, label, &Kind::label);
  return found == kinds_.end() ? nullptr : &*found;
}

void WarmPages::fill() {
  // Showing a window, even one kept off the screen, closes the open popup: the tray menu
  // would vanish under the user's pointer, the item they were choosing lost.
  if (QApplication::activePopupWidget()) {
    QTimer::singleShot(popup_recheck_ms, &core_, [this] { fill(); });
    return;
  }
  for (Kind& kind : kinds_) {
    if (kind.page || kind.open) continue;
    WindowOptions options = kind.source(core_.handle());
    options.label = kind.label;
    options.visible = false;
    kind.page = new WebviewWindow(core_, options, core_.profile(), PageStart::kept_warm);
    kind.page->paint_unseen([this] { fill(); });
    return;
  }
}

WebviewWindow* WarmPages::adopt(const WindowOptions& options) {
  Kind* kind = find(options.label);
  if (!kind) return nullptr;
  kind->open = true;
  if (!kind->page) return nullptr;
  WebviewWindow* page = std::exchange(kind->page, nullptr);
  if (same_kind(page->options(), options)) return page;
  page->deleteLater();
  return nullptr;
}

bool WarmPages::give_back(WebviewWindow& window) {
  Kind* kind = find(window.label());
  if (!kind || kind->page) return false;
  kind->open = false;
  kind->page = &window;
  window.close_page();
  return true;
}

void WarmPages::hide_all() {
  for (Kind& kind : kinds_) {
    if (kind.page) kind.page->leave_screen_now();
  }
}

}  // namespace orvo::framework
