#pragma once

#include "framework/app_handle.h"

namespace orvo::capture {

// Shows and focuses the region-select window "overlay", building it over the monitor union
// when it is not open. Every failure is absorbed.
void open_overlay(const framework::AppHandle& app);

}  // namespace orvo::capture
