/*
 * Each command that changes the store takes the lock once through access.lock(), loads with
 * load_key_store, edits the KeyStore in memory and saves it whole with save_key_store while that
 * same KeyStoreLock is still held, so no other load–change–save through the same access can fall
 * between its load and its save. get_api_keys only reads. The two helpers decide which key is
 * active: active_key looks up the current one, and first_key_id picks the successor after a
 * removal.
 */
#include "integrations/key_commands.h"

#include "integrations/text_trim.h"

#include <algorithm>

namespace orvo::integrations {

namespace {

// Gives none for an empty list, so removing the last key leaves active_id unset rather than naming
// a key that is gone.
std::optional<std::string> first_key_id(const KeyStore& store) {
  if (store.keys.empty()) return std::nullopt;
  return store.keys.front().id;
}

// Finds the first key whose id matches; null both when active_id is none and when it is stale.
ApiKey* active_key(KeyStore& store) {
  if (!store.active_id) return nullptr;
  auto found = std::ranges::find(store.keys, *store.active_id, &ApiKey::id);
  return found == store.keys.end() ? nullptr : &*found;
}

}  // namespace

std::vector<KeyView> get_api_keys(KeyStoreAccess& access) {
  // The lock is a temporary, so it is released at the end of this statement, before the views are
  // built.
  auto store = load_key_store(access.lock());
  if (!store) return {};
  std::vector<KeyView> views;
  views.reserve(store->keys.size());
  for (const auto& key : store->keys) {
    // An optional that is none compares unequal to every id, so no key is shown as active then.
    views.push_back(KeyView{key.id, key.label, store->active_id == key.id, mask_key(key.key)});
  }
  return views;
}

Status add_api_key(KeyStoreAccess& access, std::string_view label, std::string_view key) {
  // Trimmed before the lock is taken, so a key of only white space is refused without touching the
  // store.
  auto secret = trim_white_space(key);
  if (secret.empty()) return fail("Key is empty.");

  auto held = access.lock();
  auto store = load_key_store(held);
  if (!store) return fail(store.error());

  auto name = std::string(trim_white_space(label));
  // Example: with two keys stored, a blank label gives "Account 3"; the count is of keys now
  // stored, so after a removal a name can repeat.
  if (name.empty()) name = "Account " + std::to_string(store->keys.size() + 1);
  auto id = new_key_id();
  store->keys.push_back(ApiKey{id, std::move(name), std::string(secret)});
  if (!store->active_id) store->active_id = id;
  return save_key_store(held, *store);
}

Status remove_api_key(KeyStoreAccess& access, std::string_view id) {
  auto held = access.lock();
  auto store = load_key_store(held);
  if (!store) return fail(store.error());

  std::erase_if(store->keys, [&](const ApiKey& key) { return key.id == id; });
  // Every copy of a duplicated id is gone, so the successor is simply the first remaining key.
  if (store->active_id == id) store->active_id = first_key_id(*store);
  return save_key_store(held, *store);
}

Status set_active_key(KeyStoreAccess& access, std::string_view id) {
  auto held = access.lock();
  auto store = load_key_store(held);
  if (!store) return fail(store.error());

  // Checked before assigning, so this command never leaves a stale active_id.
  if (std::ranges::find(store->keys, id, &ApiKey::id) == store->keys.end()) return fail("Unknown key.");
  store->active_id = std::string(id);
  return save_key_store(held, *store);
}

Status set_api_key(KeyStoreAccess& access, std::string_view key) {
  auto secret = trim_white_space(key);

  auto held = access.lock();
  auto store = load_key_store(held);
  if (!store) return fail(store.error());

  if (!secret.empty()) {
    // The active key keeps its id and label and only its secret changes; with active_id none or
    // stale, the first key takes the secret and becomes active instead.
    if (ApiKey* active = active_key(*store)) {
      active->key = secret;
    } else if (store->keys.empty()) {
      auto id = new_key_id();
      store->keys.push_back(ApiKey{id, "Default", std::string(secret)});
      store->active_id = id;
    } else {
      store->keys.front().key = secret;
      store->active_id = store->keys.front().id;
    }
    return save_key_store(held, *store);
  }

  // A blank key clears the active key; with none active there is nothing to clear.
  if (!store->active_id) return {};
  auto removed_id = *store->active_id;
  // With a stale active_id nothing is erased, yet active_id still moves to the first key and the
  // store is saved.
  std::erase_if(store->keys, [&](const ApiKey& stored) { return stored.id == removed_id; });
  store->active_id = first_key_id(*store);
  return save_key_store(held, *store);
}

}  // namespace orvo::integrations
