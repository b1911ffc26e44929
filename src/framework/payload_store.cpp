/*
 * Holds bodies under random paths until a page takes them. put stores under a fresh token and
 * first drops entries left unread too long, take removes what it returns, and put_preview_of
 * serves the latest preview picture again through put, only for the value it was set with. One
 * mutex guards the map and the preview.
 */
#include "framework/payload_store.h"

#include <random>

namespace {
// Entries are only dropped on a later put, so an old body stays until the next one arrives.
constexpr std::chrono::minutes unread_lifetime{2};
}

namespace orvo::framework {

std::string PayloadStore::put(Body body) {
  static constexpr char digits[] = "0123456789abcdef";
  std::random_device random;
  std::string token;
  // 32 hex digits give 128 random bits; 16 divides the generator's range evenly, so each digit is
  // equally likely.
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
  // Moved into a shared string once, so every later serving hands out the same bytes without a
  // copy.
  preview_png_ = std::make_shared<const std::string>(std::move(preview.png));
  preview_width_ = preview.width;
  preview_height_ = preview.height;
}

std::optional<PayloadStore::ServedPreview> PayloadStore::put_preview_of(const std::string& value) {
  SharedText png;
  ServedPreview served;
  {
    std::lock_guard lock(mutex_);
    // The value is mostly the very string the preview was set for; only another copy of it is compared.
    const bool same = preview_value_ && (preview_value_.get() == &value || *preview_value_ == value);
    // An empty picture counts as no preview.
    if (!same || !preview_png_ || preview_png_->empty()) return std::nullopt;
    png = preview_png_;
    served.width = preview_width_;
    served.height = preview_height_;
  }
  // Called after the lock is released, because put takes the same non-recursive mutex and would
  // deadlock under it.
  served.path = put({std::move(png), "image/png"});
  return served;
}

std::optional<PayloadStore::Body> PayloadStore::take(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto found = values_.find(path);
  if (found == values_.end()) return std::nullopt;
  Body body = std::move(found->second.body);
  // The entry is erased, so a second take of the same path gives nullopt.
  values_.erase(found);
  return body;
}

}  // namespace orvo::framework
