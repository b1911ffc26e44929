#pragma once

#include <string>

#include "platform/result.h"
#include "platform/screen_source.h"

namespace orvo::capture {

// A full-screen capture up to its pending capture text: the first monitor in enumeration
// order (primary or not), its whole copy encoded unchanged as PNG and base64.
Result<std::string> encode_fullscreen_capture(platform::ScreenSource& screens);

}  // namespace orvo::capture
