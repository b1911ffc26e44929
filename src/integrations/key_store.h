#pragma once

#include "integrations/key_store_records.h"
#include "platform/credential_store.h"
#include "platform/result.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::integrations {

inline constexpr std::string_view credential_service = "com.orvofoundation.framlet";
inline constexpr std::string_view key_store_account = "anthropic-api-keys";
// The single key of earlier versions, as plain text: read and carried over, never written.
inline constexpr std::string_view legacy_key_account = "anthropic-api-key";

class KeyStoreLock;

// The one way into the stored keys. The shell makes one and hands it to every user of the
// keys (the key commands on the main thread, the summary on a worker thread). Each
// load–change–save, and the carry-over inside a load, runs under its lock, so no change
// made inside the program is overwritten by a save that had read the store before it.
// Nothing of the store is kept here between calls: a change made outside the program is
// seen at the next load.
class KeyStoreAccess {
 public:
  explicit KeyStoreAccess(platform::CredentialStore& credentials) : credentials_(credentials) {}
  KeyStoreAccess(const KeyStoreAccess&) = delete;
  KeyStoreAccess& operator=(const KeyStoreAccess&) = delete;

  [[nodiscard]] KeyStoreLock lock();

 private:
  friend class KeyStoreLock;
  platform::CredentialStore& credentials_;
  std::mutex mutex_;
};

// Holds the store's lock; loading and saving take one, so they cannot run without it.
class KeyStoreLock {
 public:
  platform::CredentialStore& credentials() const { return access_->credentials_; }

 private:
  friend class KeyStoreAccess;
  explicit KeyStoreLock(KeyStoreAccess& access) : access_(&access), held_(access.mutex_) {}

  KeyStoreAccess* access_;
  std::unique_lock<std::mutex> held_;
};

// The stored keys. With no store entry, the single key of earlier versions becomes the
// store (saved, then the old entry deleted). A store entry that cannot be read is refused,
// never replaced.
Result<KeyStore> load_key_store(const KeyStoreLock& held);

Status save_key_store(const KeyStoreLock& held, const KeyStore& store);

// The trimmed secret of the active key (the first key when active_id is none or names no
// key), or none when there is no such key, it is blank, or the store cannot be loaded.
std::optional<std::string> get_active_key(KeyStoreAccess& access);

// "k" and the nanoseconds since 1970-01-01 UTC; "k0" for a clock set before 1970.
std::string new_key_id(std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// Removes the old single-key entry once it has been carried over; its outcome does not matter.
void delete_legacy_key(platform::CredentialStore& credentials, const platform::CredentialEntry& legacy);

}  // namespace orvo::integrations
