#pragma once

#include "framework/window_options.h"

class QWidget;

namespace orvo::framework {

// What our windows need from the window system beyond Qt's own requests. On X11 these speak
// to the window manager directly (ICCCM, EWMH): Qt sends nothing for a minimised window,
// nothing about workspaces, and asks for the focus with the time of the last event it saw,
// which is stale whenever the user worked in another program (the capture shortcut reaches
// us as a grab, not as an event Qt keeps the time of), so the manager or the server drops it.
// Elsewhere they fall back to Qt.

// Before the first show: no taskbar button and no pager entry.
void keep_out_of_taskbar(QWidget& window);

// One request each, in physical pixels of the virtual desktop; also when Qt believes the
// window is there already.
void move_window_to(QWidget& window, Position physical);
void resize_window_to(QWidget& window, Size physical);

// Shows the window where the user is: un-minimised and on the current workspace.
void restore_window(QWidget& window);

// Raises the window and gives it the keyboard focus, as a request of the current moment.
void activate_window(QWidget& window);

// Puts a window the window manager does not see (X11BypassWindowManagerHint) beside the
// virtual desktop, outside every screen, mapped or to be mapped there; the keyboard focus
// it holds goes where unmapping the window would send it.
void park_window(QWidget& window);

}  // namespace orvo::framework
