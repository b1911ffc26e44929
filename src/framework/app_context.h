/*
 * Plain values and one interface that an application is configured from: product and package data,
 * the icons, the page bridge form, command permissions, extra page scripts and the source of
 * embedded files. run_app takes the whole AppContext; AppCore keeps it and reads its fields when
 * it builds the web profile and answers framework calls.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/acl.h"

namespace orvo::framework {

struct SemanticVersion {
  uint64_t major = 0, minor = 0, patch = 0;
};

struct Config {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string dev_server_url;
  bool development_build = false;
  std::string frontend_dist;
  std::vector<std::string> packaging_icons;
  bool global_page_interface = true;
  std::optional<std::string> content_security_policy;
  bool freeze_prototype = false;
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string package_name;
};

// Serves the pages' files: exact keys ("/index.html"), bytes as built.
class AssetProvider {
 public:
  virtual ~AssetProvider() = default;
  // An empty optional means no such file; the asset scheme then fails the request as not found.
  virtual std::optional<std::vector<unsigned char>> get(std::string_view key) const = 0;
  virtual std::vector<std::string> list() const = 0;
};

struct AppIcon {
  // A view only: the bytes belong to the caller and must stay alive until icon_from has copied
  // them.
  std::span<const unsigned char> rgba;
  int width = 16;
  int height = 16;
};

enum class BridgeForm { direct, isolated };

// The one value from which the running application is built.
struct AppContext {
  Config config;
  std::shared_ptr<const AssetProvider> assets;
  AppIcon icon;
  std::optional<AppIcon> tray_icon;
  PackageInfo package;
  BridgeForm bridge_form = BridgeForm::direct;
  CommandPermissions permissions;
  // Injected into every page, in order, only when global_page_interface is set.
  std::vector<std::string> page_scripts;
};

}  // namespace orvo::framework
