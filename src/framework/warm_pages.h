#pragma once

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "framework/window_options.h"

namespace orvo::framework {

class AppCore;
class AppHandle;
class WebviewWindow;

// The options of one window kind, asked for when its warm page is built (a size that
// follows the screens is read then).
using WarmPageSource = std::function<WindowOptions(const AppHandle&)>;

// Pages kept loaded ahead of their windows, one per label: a new web view takes a second or
// more to show its first frame, a loaded one a few tens of milliseconds. A warm page is no
// window: it is in no look-up, gets no events and keeps no loop running. Building a window
// of its label adopts it; closing that window gives it back, still loaded.
class WarmPages {
 public:
  explicit WarmPages(AppCore& core) : core_(core) {}

  void keep(std::string label, WarmPageSource source) { kinds_.push_back({std::move(label), std::move(source)}); }
  // Builds the warm page of every kept kind that has none, one after another, each drawing
  // its first frame unseen before the next is built.
  void fill();
  // The warm page for a window with these options, taken out of the pool, or null.
  WebviewWindow* adopt(const WindowOptions& options);
  // A closed window of a kept kind becomes its kind's warm page again; false for any other.
  bool give_back(WebviewWindow& window);
  // Every warm page off the screen at once, whatever it was drawing: the loop is ending.
  void hide_all();

 private:
  struct Kind {
    std::string label;
    WarmPageSource source;
    QPointer<WebviewWindow> page;
    // A window of the kind is open: its page comes back when it closes.
    bool open = false;
  };
  Kind* find(const std::string& label);

  AppCore& core_;
  // In the order they were kept, which is the order they are built in.
  std::vector<Kind> kinds_;
};

}  // namespace orvo::framework
