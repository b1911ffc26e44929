#include "framework/payload_store.h"

#include <random>

namespace {
constexpr std::chrono::minutes unread_lifetime{2};
}

namespace orvo::framework {

std::string PayloadStore::put(Body body) {
  static constexpr char digits[] = "0123456789abcdef";
  std::random_device random;
  std::string token;
  for (int i = 0; i < 32; ++i) token += digits[random() % 16];
  std::string path = prefix + token;
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  std::erase_if(values_, [&](const auto& entry) { return now - entry.second.since > unread_lifetime; });
  values_.emplace(path, Stored{std::move(body), now});
  return path;
}

void PayloadStore::set_preview(std::shared_ptr<const std::string> value, Preview preview) {
  std::lock_guard lock(mutex_);
  preview_value_ = std::move(value);
  preview_ = std::move(preview);
}

std::optional<PayloadStore::ServedPreview> PayloadStore::put_preview_of(const std::string& value) {
  Preview preview;
  {
    std::lock_guard lock(mutex_);
    if (!preview_value_ || preview_.png.empty() || *preview_value_ != value) return std::nullopt;
    preview = preview_;
  }
  return ServedPreview{put({std::make_shared<const std::string>(std::move(preview.png)), "image/png"}), preview.width,
                       preview.height};
}

std::optional<PayloadStore::Body> PayloadStore::take(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto found = values_.find(path);
  if (found == values_.end()) return std::nullopt;
  Body body = std::move(found->second.body);
  values_.erase(found);
  return body;
}

}  // namespace orvo::framework
