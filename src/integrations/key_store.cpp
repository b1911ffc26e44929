/*
 * The key store is kept as one JSON text in a single credential entry, reached only through a
 * KeyStoreLock. load_key_store opens and parses that entry. When the entry has no value, it falls
 * back to carry_over_legacy_key, which builds a one-key store from the old entry, saves it with
 * save_key_store and then deletes the old entry, all under the lock the caller already holds.
 * get_active_key and new_key_id serve the callers of the store.
 */
#include "integrations/key_store.h"

#include "integrations/key_store_json.h"
#include "integrations/text_trim.h"

namespace orvo::integrations {

namespace {

using platform::CredentialErrorKind;

// The key commands return on a failed load, so a store text that does not parse is never saved
// over.
constexpr std::string_view unreadable_store = "Stored key data is unreadable; refusing to overwrite it.";

// Every failure here means there is nothing to carry over.
Result<KeyStore> carry_over_legacy_key(const KeyStoreLock& held) {
  auto& credentials = held.credentials();
  auto legacy = credentials.credential_open(credential_service, legacy_key_account);
  // An empty store is not saved, so the entry stays missing and the next load looks for the old
  // key again.
  if (!legacy) return KeyStore{};
  auto text = credentials.credential_get(*legacy);
  if (!text) return KeyStore{};
  auto key = trim_white_space(*text);
  if (key.empty()) return KeyStore{};

  auto id = new_key_id();
  KeyStore store{{ApiKey{id, "Default", std::string(key)}}, id};
  // On failure the old entry stays, so the carry-over is tried again at the next load.
  if (auto saved = save_key_store(held, store); !saved) return fail(saved.error());

  // The old entry is only read when the store entry is missing, so if this deletion fails, the
  // leftover is ignored as long as the store entry exists.
  if (auto again = credentials.credential_open(credential_service, legacy_key_account)) {
    delete_legacy_key(credentials, *again);
  }
  return store;
}

}  // namespace

// The mutex is taken when the KeyStoreLock is built and held until that object is destroyed.
KeyStoreLock KeyStoreAccess::lock() { return KeyStoreLock(*this); }

Result<KeyStore> load_key_store(const KeyStoreLock& held) {
  auto& credentials = held.credentials();
  auto entry = credentials.credential_open(credential_service, key_store_account);
  if (!entry) return fail("Could not read key store: " + platform::credential_error_text(entry.error()));

  auto text = credentials.credential_get(*entry);
  if (text) {
    auto store = json_parse_key_store(*text);
    if (!store) return fail(std::string(unreadable_store));
    return std::move(*store);
  }
  // Only a missing value leads to the carry-over; any other read error fails, so nothing is
  // written over an entry that may hold keys.
  if (text.error().kind == CredentialErrorKind::no_entry) return carry_over_legacy_key(held);
  return fail("Could not read key store: " + platform::credential_error_text(text.error()));
}

Status save_key_store(const KeyStoreLock& held, const KeyStore& store) {
  auto& credentials = held.credentials();
  auto text = key_store_to_json(store);
  auto entry = credentials.credential_open(credential_service, key_store_account);
  if (!entry) return fail(platform::credential_error_text(entry.error()));
  if (auto written = credentials.credential_set(*entry, text); !written) {
    return fail(platform::credential_error_text(written.error()));
  }
  return {};
}

std::optional<std::string> get_active_key(KeyStoreAccess& access) {
  auto store = load_key_store(access.lock());
  if (!store || store->keys.empty()) return std::nullopt;

  // The first key is the fallback when active_id is none or stale; with duplicate ids, the first
  // match wins.
  const ApiKey* chosen = &store->keys.front();
  if (store->active_id) {
    for (const auto& key : store->keys) {
      if (key.id == *store->active_id) {
        chosen = &key;
        break;
      }
    }
  }
  auto secret = trim_white_space(chosen->key);
  // A blank active secret gives none; no other key is tried.
  if (secret.empty()) return std::nullopt;
  return std::string(secret);
}

std::string new_key_id(std::chrono::system_clock::time_point now) {
  auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  // Example: 1.5 s after the epoch gives "k1500000000"; two calls with the same time_point give
  // the same id.
  return "k" + std::to_string(nanoseconds < 0 ? 0 : nanoseconds);
}

void delete_legacy_key(platform::CredentialStore& credentials, const platform::CredentialEntry& legacy) {
  (void)credentials.credential_delete(legacy);
}

}  // namespace orvo::integrations
