#pragma once

#include "framework/plugin.h"

namespace orvo::framework {

// The system clipboard: plain text, and images given as encoded bytes (base64 on the wire).
class ClipboardPlugin : public Plugin {
 public:
  std::string name() const override { return "clipboard-manager"; }
  bool handle(const std::string& operation, const CommandCall& call, const CommandPermissions& permissions) override;
};

}  // namespace orvo::framework
