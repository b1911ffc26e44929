#pragma once

#include <string>

#include "capture/encoded_capture.h"
#include "platform/result.h"
#include "platform/screen_source.h"

namespace orvo::capture {

// A full-screen capture up to its pending capture text: the first monitor in enumeration
// order (primary or not), its whole copy encoded unchanged as PNG and base64.
Result<std::string> encode_fullscreen_capture(platform::ScreenSource& screens);
// The same capture with the preview the editor shows while it decodes it.
Result<EncodedCapture> encode_fullscreen_capture_for_editor(platform::ScreenSource& screens, PreviewBox box);

}  // namespace orvo::capture
