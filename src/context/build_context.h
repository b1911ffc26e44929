#pragma once

#include <span>

#include "context/embedded_assets.h"
#include "framework/app_context.h"

namespace orvo::context {

// The application context, from the embedded page files. Runs on the context thread.
framework::AppContext build_context(std::span<const EmbeddedAsset> table);

}  // namespace orvo::context
