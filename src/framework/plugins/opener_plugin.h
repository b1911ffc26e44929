#pragma once

#include "framework/plugin.h"

namespace orvo::framework {

// Opens URLs with the system's default handler, within the opener's URL scope.
class OpenerPlugin : public Plugin {
 public:
  explicit OpenerPlugin(bool open_clicked_links) : open_clicked_links_(open_clicked_links) {}
  std::string name() const override { return "opener"; }
  std::vector<std::string> page_scripts() const override;
  bool handle(const std::string& operation, const CommandCall& call, const CommandPermissions& permissions) override;

 private:
  bool open_clicked_links_;
};

// The check open_url applies: allowed by the plug-in's scope, else the refusal text.
Status check_url_scope(const CommandPermissions& permissions, const std::string& url);

}  // namespace orvo::framework
