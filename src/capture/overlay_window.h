#pragma once

#include "capture/monitor_union.h"
#include "framework/app_handle.h"

namespace orvo::capture {

// Shows and focuses the region-select window "overlay", building it over the monitor union
// when it is not open. Every failure is absorbed.
void open_overlay(const framework::AppHandle& app);

// The window "overlay" over the area.
framework::WindowOptions overlay_window_options(const DesktopRect& area);
// The same over the monitors as they are now: the page kept ready for the next overlay.
framework::WindowOptions current_overlay_window_options(const framework::AppHandle& app);

}  // namespace orvo::capture
