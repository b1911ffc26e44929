/*
 * Fills the framework configuration and package record from the product constants and build
 * settings, and parses version text into a semantic version.
 */
#include "context/app_config.h"

#include <charconv>

#include "build_settings.h"

namespace orvo::context {

framework::Config app_config() {
  framework::Config config;
  config.product_name = product_name;
  config.version = app_version;
  config.identifier = app_identifier;
  config.dev_server_url = build_settings::dev_server_url;
  config.development_build = build_settings::development_build;
  config.frontend_dist = "../dist";
  config.packaging_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                            "icons/icon.ico"};
  config.global_page_interface = true;
  config.content_security_policy = std::nullopt;
  config.freeze_prototype = false;
  return config;
}

framework::PackageInfo package_info(const framework::SemanticVersion& version) {
  return {product_name, version, "Orvo Foundation", product_name, "orvofram"};
}

Result<framework::SemanticVersion> parse_version(std::string_view text) {
  // Each pass reads one decimal number and, for the first two passes, the dot after it; for
  // example, "1.1.28" gives 1, 1 and 28 with nothing left over.
  uint64_t parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parts[i]);
    // from_chars fails on a non-digit start or a value beyond 64 bits; the message quotes the
    // remaining text.
    if (error != std::errc() || end == text.data()) return fail("invalid version: " + std::string(text));
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    if (i < 2) {
      if (text.empty() || text.front() != '.') return fail("invalid version: " + std::string(text));
      text.remove_prefix(1);
    }
  }
  // Text after the patch number, such as "1.2.3-beta", is refused.
  if (!text.empty()) return fail("invalid version: trailing text");
  return framework::SemanticVersion{parts[0], parts[1], parts[2]};
}

}  // namespace orvo::context
