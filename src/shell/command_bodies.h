/*
 * Declares one body per command, each taking arguments that are already decoded, so the dispatcher
 * only decodes and answers.
 */
#pragma once

#include <string>

#include "framework/app_handle.h"
#include "framework/json.h"
#include "platform/result.h"
#include "integrations/key_store.h"
#include "state/app_state.h"

namespace orvo::shell {

// The commands' bodies, with their arguments decoded; each lives in its own subsystem.
Status capture_region_body(const framework::AppHandle& app, const SharedAppState& state, const Region& region);
// Returns the saved path as JSON, or the save's error.
Result<Json> save_png_body(const std::string& b64);
// These four key-store edits reply with nothing on success, because the dispatcher sends null for
// an ok Status.
Status set_api_key_body(integrations::KeyStoreAccess& keys, const std::string& key);
Status add_api_key_body(integrations::KeyStoreAccess& keys, const std::string& label, const std::string& key);
Status remove_api_key_body(integrations::KeyStoreAccess& keys, const std::string& id);
Status set_active_key_body(integrations::KeyStoreAccess& keys, const std::string& id);
// These two reads cannot fail and are replied to directly.
Json get_api_keys_body(integrations::KeyStoreAccess& keys);
bool has_api_key_body(integrations::KeyStoreAccess& keys);
Result<Json> connect_claude_desktop_body(const framework::AppHandle& app);
Result<Json> summarize_notes_body(integrations::KeyStoreAccess& keys, const std::string& notes);

}  // namespace orvo::shell
