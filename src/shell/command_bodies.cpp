/*
 * Adapts each decoded command to the subsystem that carries it out: capture, PNG saving, the key
 * store, the desktop connector and the summary client. Bodies that produce a value turn the
 * subsystem's result into JSON, keep its error text on failure and return a Result<Json>. The rest
 * pass their Status through unchanged.
 */
#include "shell/command_bodies.h"

#include "capture/capture_commands.h"
#include "capture/captures_folder.h"
#include "capture/save_png.h"
#include "framework/resource_dir.h"
#include "integrations/desktop_connector.h"
#include "integrations/key_commands.h"
#include "integrations/summary_client.h"
#include "platform/paths.h"

#include "build_settings.h"

namespace orvo::shell {

Status capture_region_body(const framework::AppHandle& app, const SharedAppState& state, const Region& region) {
  return capture::capture_region(app, state, region);
}

// The saved file's path becomes the JSON reply; an error from the save is forwarded as its text.
Result<Json> save_png_body(const std::string& b64) {
  auto path = capture::save_png_to_file(b64);
  if (!path) return fail(path.error());
  return Json(*path);
}

Status set_api_key_body(integrations::KeyStoreAccess& keys, const std::string& key) {
  return integrations::set_api_key(keys, key);
}

Status add_api_key_body(integrations::KeyStoreAccess& keys, const std::string& label, const std::string& key) {
  return integrations::add_api_key(keys, label, key);
}

Status remove_api_key_body(integrations::KeyStoreAccess& keys, const std::string& id) {
  return integrations::remove_api_key(keys, id);
}

Status set_active_key_body(integrations::KeyStoreAccess& keys, const std::string& id) {
  return integrations::set_active_key(keys, id);
}

// Serialised and then parsed again instead of built here, so the reply is exactly the key views'
// own JSON.
Json get_api_keys_body(integrations::KeyStoreAccess& keys) {
  // The views' own writer keeps their field order: id, label, active, masked.
  return Json::parse(integrations::key_views_to_json(integrations::get_api_keys(keys)));
}

// The key itself never leaves the native side.
bool has_api_key_body(integrations::KeyStoreAccess& keys) { return integrations::get_active_key(keys).has_value(); }

// The connector receives the bundled resource, roaming data and captures directories. Its success
// message becomes the reply, and the handle itself is not used.
Result<Json> connect_claude_desktop_body(const framework::AppHandle&) {
  auto message = integrations::connect_claude_desktop({.resource_dir = framework::resource_dir(),
                                                       .roaming_data_dir = platform::roaming_data_dir(),
                                                       .captures_dir = capture::captures_folder()});
  if (!message) return fail(message.error());
  return Json(*message);
}
// The key store and the host from the build settings go to the summary client; its text becomes
// the reply.
Result<Json> summarize_notes_body(integrations::KeyStoreAccess& keys, const std::string& notes) {
  auto text = integrations::summarize_notes(keys, notes, {.host = build_settings::provider_api_host});
  if (!text) return fail(text.error());
  return Json(*text);
}

}  // namespace orvo::shell
