#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app_context.h"
#include "framework/app_core.h"
#include "framework/app_handle.h"
#include "framework/plugin.h"
#include "platform/result.h"

namespace orvo::framework {

using SetupHook = std::function<Status(const AppHandle&)>;

// Collects what the application is built from; run_app builds it and runs the loop.
class AppBuilder {
 public:
  AppBuilder& register_plugin(std::unique_ptr<Plugin> plugin);
  template <typename T>
  AppBuilder& manage_state(std::shared_ptr<T> value) {
    states_.push_back([value](ManagedState& state) { state.manage(value); });
    return *this;
  }
  AppBuilder& set_setup_hook(SetupHook hook);
  AppBuilder& set_command_handler(CommandHandler handler);
  // Keeps a loaded page ready for the windows of this label, built once the setup hook has run.
  AppBuilder& keep_warm_page(std::string label, WarmPageSource source);

 private:
  friend Status run_app(AppBuilder builder, AppContext context);
  std::vector<std::unique_ptr<Plugin>> plugins_;
  std::vector<std::function<void(ManagedState&)>> states_;
  SetupHook setup_hook_;
  CommandHandler command_handler_;
  std::vector<std::pair<std::string, WarmPageSource>> warm_pages_;
};

AppBuilder app_builder_new();

// Builds the application on the calling thread and runs its event loop there. Comes back
// when the loop ends by itself, or with the reason it could not be built or run. A failed
// setup hook ends the process with exit code 101.
Status run_app(AppBuilder builder, AppContext context);

}  // namespace orvo::framework
