/*
 * Declares the product's fixed name, version and identifier, and the functions that turn them into
 * framework configuration and package data.
 */
#pragma once

#include "framework/app_context.h"
#include "platform/result.h"

namespace orvo::context {

inline constexpr const char* product_name = "Orvo Framlet";
inline constexpr const char* app_version = "1.1.28";
inline constexpr const char* app_identifier = "com.orvofoundation.framlet";

framework::Config app_config();
framework::PackageInfo package_info(const framework::SemanticVersion& version);

// "major.minor.patch" with decimal numbers only.
Result<framework::SemanticVersion> parse_version(std::string_view text);

}  // namespace orvo::context
