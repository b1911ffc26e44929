#include "framework/payload_store.h"

#include <random>

namespace {
constexpr std::chrono::minutes unread_lifetime{2};
}

namespace orvo::framework {

std::string PayloadStore::put(std::string json_text) {
  static constexpr char digits[] = "0123456789abcdef";
  std::random_device random;
  std::string token;
  for (int i = 0; i < 32; ++i) token += digits[random() % 16];
  std::string path = prefix + token;
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  std::erase_if(values_, [&](const auto& entry) { return now - entry.second.since > unread_lifetime; });
  values_.emplace(path, Stored{std::move(json_text), now});
  return path;
}

std::optional<std::string> PayloadStore::take(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto found = values_.find(path);
  if (found == values_.end()) return std::nullopt;
  std::string value = std::move(found->second.json_text);
  values_.erase(found);
  return value;
}

}  // namespace orvo::framework
