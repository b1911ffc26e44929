#pragma once

#include "capture/encoded_capture.h"
#include "framework/app_handle.h"
#include "platform/result.h"
#include "state/app_state.h"

namespace orvo::capture {

framework::WindowOptions editor_window_options();

// The editor window's first inner size in physical pixels: what a capture's preview is
// shrunk to fit. Any thread.
PreviewBox editor_preview_box(const framework::AppHandle& app);

// The capture's text, stored with its preview in the framework, which sends the preview along
// with the text to the pages.
CaptureText keep_capture(const framework::AppHandle& app, EncodedCapture capture);

// Stores the capture, closes the overlay and hands the capture to the editor: to a new
// editor window 500 ms after building it, or at once to the open one, which is then shown
// and focused. Fails only when the editor window cannot be built (the framework's message)
// or the worker that sends the delayed event cannot start.
Status deliver_to_editor(const framework::AppHandle& app, const SharedAppState& state, CaptureText text);

// Worker bodies; each owns its copies.
void emit_capture_ready_later(framework::WindowHandle editor, CaptureText text);
void emit_auto_claude_later(framework::AppHandle app);

}  // namespace orvo::capture
