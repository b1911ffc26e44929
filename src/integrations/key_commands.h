#pragma once

#include "integrations/key_store.h"
#include "integrations/key_view.h"
#include "platform/result.h"

#include <string_view>
#include <vector>

// The bodies of the pages' key commands. Each takes its arguments already decoded, loads
// the whole store, changes it and saves it whole under the store's lock; an error is the
// text the page shows.
namespace orvo::integrations {

// The stored keys as the pages see them; an empty list when the store cannot be loaded.
std::vector<KeyView> get_api_keys(KeyStoreAccess& access);

// Appends a key; a blank label becomes "Account N" (N = keys stored + 1). The new key becomes
// active only when active_id is none (a stale active_id stays).
Status add_api_key(KeyStoreAccess& access, std::string_view label, std::string_view key);

// Removes every key with the id (saving even when none had it); the first remaining key
// becomes active when the active one goes.
Status remove_api_key(KeyStoreAccess& access, std::string_view id);

// Makes the key with the id active; "Unknown key." when no key has it.
Status set_active_key(KeyStoreAccess& access, std::string_view id);

// The editor's single-key panel: a key replaces the active key's secret (or becomes the
// first key); a blank key removes the active key.
Status set_api_key(KeyStoreAccess& access, std::string_view key);

}  // namespace orvo::integrations
