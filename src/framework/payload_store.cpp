#include "framework/payload_store.h"

#include <random>

namespace orvo::framework {

std::string PayloadStore::put(std::string json_text) {
  static constexpr char digits[] = "0123456789abcdef";
  std::random_device random;
  std::string token;
  for (int i = 0; i < 32; ++i) token += digits[random() % 16];
  std::string path = prefix + token;
  std::lock_guard lock(mutex_);
  values_.emplace(path, std::move(json_text));
  return path;
}

std::optional<std::string> PayloadStore::take(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto found = values_.find(path);
  if (found == values_.end()) return std::nullopt;
  std::string value = std::move(found->second);
  values_.erase(found);
  return value;
}

}  // namespace orvo::framework
