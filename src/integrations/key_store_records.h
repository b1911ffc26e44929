#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvo::integrations {

// One stored model-provider key.
struct ApiKey {
  std::string id;
  std::string label;
  std::string key;  // the secret

  bool operator==(const ApiKey&) const = default;
};

// The whole store: keys in the order they were added, and the key in use. Ids are not
// unique and active_id may name no key; readers must cope with both.
struct KeyStore {
  std::vector<ApiKey> keys;
  std::optional<std::string> active_id;

  bool operator==(const KeyStore&) const = default;
};

}  // namespace orvo::integrations
