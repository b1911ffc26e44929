/*
 * Assembles the application context from the configuration, embedded assets, icon, parsed version,
 * page capability and framework page scripts. It throws when the development server address or the
 * version text is malformed.
 */
#include "context/build_context.h"

#include <QUrl>
#include <stdexcept>

#include "context/app_config.h"
#include "context/brotli_asset_provider.h"
#include "context/capability.h"
#include "framework/page_scripts.h"

namespace orvo::context {

framework::AppContext build_context(std::span<const EmbeddedAsset> table) {
  framework::AppContext context;
  context.config = app_config();
  // StrictMode marks addresses with invalid characters as invalid instead of repairing them.
  if (!QUrl(QString::fromStdString(context.config.dev_server_url), QUrl::StrictMode).isValid()) {
    throw std::runtime_error("the development server address is not a URL");
  }
  context.assets = std::make_shared<BrotliAssetProvider>(table);
  context.icon = framework::AppIcon{app_icon_rgba(), 16, 16};
  context.tray_icon = std::nullopt;
  auto version = parse_version(context.config.version);
  if (!version) throw std::runtime_error(version.error());
  context.package = package_info(*version);
  context.bridge_form = framework::BridgeForm::direct;
  context.permissions = page_capability();
  context.page_scripts = framework::framework_page_scripts();
  return context;
}

}  // namespace orvo::context
