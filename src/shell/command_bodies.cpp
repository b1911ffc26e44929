#include "shell/command_bodies.h"

namespace orvo::shell {

namespace {
Status not_yet(const char* what) { return fail(std::string(what) + " is not available in this build yet"); }
}  // namespace

Status capture_region_body(const framework::AppHandle&, const SharedAppState& state, const Region& region) {
  state->last_region.store(region);
  return not_yet("Region capture");
}
Result<Json> save_png_body(const std::string&) { return fail(not_yet("Saving").error()); }
Status set_api_key_body(const std::string&) { return not_yet("The key store"); }
Status add_api_key_body(const std::string&, const std::string&) { return not_yet("The key store"); }
Status remove_api_key_body(const std::string&) { return not_yet("The key store"); }
Status set_active_key_body(const std::string&) { return not_yet("The key store"); }
Json get_api_keys_body() { return Json::array(); }
bool has_api_key_body() { return false; }
Result<Json> connect_claude_desktop_body(const framework::AppHandle&) {
  return fail(not_yet("Connecting the desktop assistant").error());
}
Result<Json> summarize_notes_body(const std::string&) { return fail(not_yet("The AI summary").error()); }

}  // namespace orvo::shell
