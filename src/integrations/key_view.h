#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvo::integrations {

// What the pages see of a stored key; the secret itself never leaves the native side.
struct KeyView {
  std::string id;
  std::string label;
  bool active = false;
  std::string masked;

  bool operator==(const KeyView&) const = default;
};

// The trimmed secret as its first 7 characters, "…" and its last 4 when it has 13 or more
// characters (Unicode scalar values), else four bullets "••••".
std::string mask_key(std::string_view secret);

// The compact JSON array of the views: [{"id":..,"label":..,"active":..,"masked":..},...]
std::string key_views_to_json(const std::vector<KeyView>& views);

}  // namespace orvo::integrations
