#pragma once

#include <QImage>

#include "capture/freezable_screens.h"
#include "capture/monitor_union.h"

namespace orvo::capture {

// The frozen screens laid out like the desktop under the overlay, so that the picture
// painted beneath the see-through page lines up with what was on screen. Opaque and in the
// layout the window's backing store takes (32-bit B, G, R, X words), so that painting it is
// a plain copy; where no monitor lies it is black, which no screen shows. Null when there is
// no memory for it.
QImage frozen_picture(const FrozenFrame& frame, const DesktopRect& area);

}  // namespace orvo::capture
