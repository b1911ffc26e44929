#pragma once

#include <string>
#include <vector>

#include "framework/acl.h"
#include "framework/app_handle.h"
#include "framework/command_call.h"

namespace orvo::framework {

// A framework plug-in: set up when the application is built (in registration order),
// may add scripts to every page, and answers the page operations "plugin:<name>|<op>".
class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string name() const = 0;
  virtual void initialize(const AppHandle&) {}
  virtual std::vector<std::string> page_scripts() const { return {}; }
  // False when the plug-in has no operation of that name.
  virtual bool handle(const std::string& operation, const CommandCall& call, const CommandPermissions& permissions) {
    (void)operation, (void)call, (void)permissions;
    return false;
  }
};

}  // namespace orvo::framework
