#pragma once

#include <span>
#include <string_view>

namespace orvo::context {

// One built page file: its "/"-path key and its bytes, Brotli-compressed at build time.
struct EmbeddedAsset {
  std::string_view key;
  std::span<const unsigned char> brotli;
};

// Generated at build time from dist/, in key order.
std::span<const EmbeddedAsset> embedded_asset_table();

// The 16 × 16 image of icons/icon.ico: RGBA, 8 bits a channel, rows top to bottom.
std::span<const unsigned char, 1024> app_icon_rgba();

}  // namespace orvo::context
