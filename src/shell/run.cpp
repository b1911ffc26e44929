/*
 * Assembles the application by recording plug-ins, managed state, the setup hook, the command
 * handler and two pre-loaded pages on a builder. The application context is then built on a
 * separate thread with an 8 MiB stack and joined. The builder and the context then go to run_app
 * on the calling thread. The same AppState pointer is managed for the commands and captured by the
 * setup hook, so tray actions and commands share one state.
 */
#include "shell/run.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "capture/capture_service.h"
#include "capture/editor_delivery.h"
#include "capture/overlay_window.h"
#include "context/build_context.h"
#include "framework/app_builder.h"
#include "framework/plugins/clipboard_plugin.h"
#include "framework/plugins/global_shortcut_plugin.h"
#include "framework/plugins/opener_plugin.h"
#include "framework/threads.h"
#include "shell/capture_shortcut.h"
#include "shell/dispatch_command.h"
#include "shell/key_service.h"
#include "shell/setup_app.h"

namespace orvo::shell {

namespace {

constexpr std::size_t context_thread_stack = 8 * 1024 * 1024;

// Writes the message and flushes every C stream. It then ends the process with code 101 through
// _Exit, which skips atexit handlers and static destructors.
[[noreturn]] void fatal(const std::string& message) {
  std::cerr << message << std::endl;
  std::fflush(nullptr);
  std::_Exit(101);
}

}  // namespace

void run() {
  auto state = std::make_shared<AppState>();
  CaptureActions actions = capture_actions();

  framework::AppBuilder builder = framework::app_builder_new();
  // Plug-ins are set up in this order when the application is built.
  builder.register_plugin(std::make_unique<framework::OpenerPlugin>(true));
  builder.register_plugin(std::make_unique<framework::ClipboardPlugin>());
  builder.register_plugin(std::make_unique<framework::GlobalShortcutPlugin>(
      [actions](const framework::AppHandle& app, const framework::Shortcut& shortcut,
                const framework::ShortcutEvent& event) { on_capture_shortcut(actions, app, shortcut, event); }));
  builder.manage_state(state);
  builder.manage_state(std::make_shared<KeyService>());
  builder.manage_state(std::make_shared<capture::CaptureService>());
  builder.set_setup_hook([state, actions](const framework::AppHandle& app) { return setup_app(app, state, actions); });
  builder.set_command_handler(dispatch_command);
  // The two windows a user waits for: the overlay after the shortcut, the editor after a drag.
  builder.keep_warm_page("overlay", capture::current_overlay_window_options);
  builder.keep_warm_page("editor", [](const framework::AppHandle&) { return capture::editor_window_options(); });

  // spawn_named_thread and join each return a result, and either failure ends the process before
  // the event loop exists.
  auto thread = framework::spawn_named_thread<framework::AppContext>(
      "app-context", context_thread_stack,
      [] { return context::build_context(context::embedded_asset_table()); });
  if (!thread) fatal("unable to create thread with 8MiB stack: " + thread.error());
  auto context = thread->join();
  if (!context) fatal("failed to create the generated application context during its creation: " + context.error());

  auto ran = framework::run_app(std::move(builder), std::move(*context));
  if (!ran) fatal("error while running the application: " + ran.error());
}

}  // namespace orvo::shell
