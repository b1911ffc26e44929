/*
 * Maps a file path to the content type it is served with, by matching its last extension against a
 * fixed table; a path with no extension, or with one the table lacks, gets
 * application/octet-stream.
 */
#include "framework/mime_types.h"

#include <array>
#include <utility>

namespace orvo::framework {

std::string_view mime_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> types{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".cjs", "text/javascript"},
      {".css", "text/css"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".ico", "image/x-icon"},
      {".json", "application/json"},
      {".wasm", "application/wasm"},
      {".gz", "application/gzip"},
      {".traineddata", "application/octet-stream"},
      {".txt", "text/plain"},
      {".woff2", "font/woff2"},
      {".map", "application/json"},
  }};
  auto dot = path.rfind('.');
  auto slash = path.rfind('/');
  // The dot must stand after the last slash: "assets.v1/readme" has no extension and falls through
  // to the default.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    // The extension keeps its dot and is compared case-sensitively, so "app.tar.gz" gives ".gz"
    // but "logo.PNG" matches nothing.
    std::string_view extension = path.substr(dot);
    for (const auto& [known, type] : types) {
      if (known == extension) return type;
    }
  }
  return "application/octet-stream";
}

}  // namespace orvo::framework
