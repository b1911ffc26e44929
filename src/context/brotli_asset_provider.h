#pragma once

#include <span>

#include "context/embedded_assets.h"
#include "framework/app_context.h"

namespace orvo::context {

// Looks keys up exactly (case-sensitive, with the leading "/") and decompresses on every
// request; nothing is cached.
class BrotliAssetProvider : public framework::AssetProvider {
 public:
  explicit BrotliAssetProvider(std::span<const EmbeddedAsset> table) : table_(table) {}
  std::optional<std::vector<unsigned char>> get(std::string_view key) const override;
  std::vector<std::string> list() const override;

 private:
  std::span<const EmbeddedAsset> table_;
};

}  // namespace orvo::context
