/*
 * Routes a framework command call by its exact name to a handler in a static table. Each handler
 * decodes its arguments with ArgReader, which rejects the call on the first bad argument. It then
 * runs the command's body and answers through answer, which turns a Status into a null reply or a
 * rejection. Key commands reach the key store through the managed KeyService; capture commands use
 * the shared AppState.
 */
#include "shell/dispatch_command.h"

#include <functional>
#include <map>

#include "framework/async_runtime.h"
#include "state/app_state.h"
#include "shell/command_args.h"
#include "shell/command_bodies.h"
#include "shell/key_service.h"

namespace orvo::shell {

namespace {

using framework::CommandCall;

// Decodes the named arguments in order; the first failure rejects the call.
class ArgReader {
 public:
  explicit ArgReader(const CommandCall& call) : call_(call) {}

  // After one read has failed and rejected the call, later reads return empty without touching the
  // call. A call is therefore rejected at most once, and callers may read every key before
  // checking.
  template <typename T, typename Read>
  std::optional<T> read(std::string_view key, Read read_arg) {
    if (failed_) return std::nullopt;
    auto value = read_arg(call_.args(), call_.name(), key);
    if (value) return std::move(*value);
    failed_ = true;
    call_.reject(invalid_args_message(key, call_.name(), value.error()));
    return std::nullopt;
  }
  std::optional<std::string> string(std::string_view key) { return read<std::string>(key, read_string_arg); }
  std::optional<int32_t> i32(std::string_view key) { return read<int32_t>(key, read_i32_arg); }
  std::optional<uint32_t> u32(std::string_view key) { return read<uint32_t>(key, read_u32_arg); }

 private:
  const CommandCall& call_;
  bool failed_ = false;
};


void answer(const CommandCall& call, Status status) {
  if (status) call.reply(nullptr);
  else call.reject(status.error());
}

void answer(const CommandCall& call, Result<Json> result) { call.answer(std::move(result)); }

// run registers AppState and KeyService as managed state before the event loop starts; these
// lookups find them there.
SharedAppState app_state(const CommandCall& call) { return call.app().state_get<AppState>(); }

integrations::KeyStoreAccess& keys(const CommandCall& call) { return call.app().state_get<KeyService>()->access; }

using Body = std::function<void(const CommandCall&)>;

// The table is built once, on first use. std::less<> lets find take a name of another string type
// without a temporary std::string, and the map keeps the names sorted.
const std::map<std::string, Body, std::less<>>& commands() {
  static const std::map<std::string, Body, std::less<>> table = {
      {"capture_region",
       [](const CommandCall& call) {
         ArgReader args(call);
         auto x = args.i32("x");
         auto y = args.i32("y");
         auto w = args.u32("w");
         auto h = args.u32("h");
         // Checking h alone is enough: h has a value only if the three reads before it succeeded,
         // since after any failure the reader returns empty. On failure the call has already been
         // rejected.
         if (!h) return;
         answer(call, capture_region_body(call.app(), app_state(call), Region{*x, *y, *w, *h}));
       }},
      {"get_pending_capture",
       [](const CommandCall& call) {
         // Only the shared pointer is read under the lock; with no capture pending, the reply is
         // null.
         CaptureText text = app_state(call)->pending_capture.read();
         if (text) call.reply_text(std::move(text));
         else call.reply(nullptr);
       }},
      {"save_png_to_file",
       [](const CommandCall& call) {
         ArgReader args(call);
         if (auto b64 = args.string("b64")) answer(call, save_png_body(*b64));
       }},
      {"set_api_key",
       [](const CommandCall& call) {
         ArgReader args(call);
         if (auto key = args.string("key")) answer(call, set_api_key_body(keys(call), *key));
       }},
      {"add_api_key",
       [](const CommandCall& call) {
         ArgReader args(call);
         auto label = args.string("label");
         auto key = args.string("key");
         // As in capture_region, a value for key means label was read successfully too.
         if (key) answer(call, add_api_key_body(keys(call), *label, *key));
       }},
      {"remove_api_key",
       [](const CommandCall& call) {
         ArgReader args(call);
         if (auto id = args.string("id")) answer(call, remove_api_key_body(keys(call), *id));
       }},
      {"set_active_key",
       [](const CommandCall& call) {
         ArgReader args(call);
         if (auto id = args.string("id")) answer(call, set_active_key_body(keys(call), *id));
       }},
      {"get_api_keys", [](const CommandCall& call) { call.reply(get_api_keys_body(keys(call))); }},
      {"has_api_key", [](const CommandCall& call) { call.reply(has_api_key_body(keys(call))); }},
      {"connect_claude_desktop", [](const CommandCall& call) { answer(call, connect_claude_desktop_body(call.app())); }},
      {"summarize_notes",
       [](const CommandCall& call) {
         // Decoded and run inside the task: the call has returned to the framework by then.
         framework::spawn_async([call] {
           // The lambda holds its own copy of the call, so it can still answer after the handler
           // has returned.
           ArgReader args(call);
           if (auto notes = args.string("notes")) answer(call, summarize_notes_body(keys(call), *notes));
         });
       }},
  };
  return table;
}

}  // namespace

// Unknown names return false without answering, which leaves the call to the caller. Known names
// run their handler, which answers the call.
bool dispatch_command(const CommandCall& call) {
  const auto& table = commands();
  auto found = table.find(call.name());
  if (found == table.end()) return false;
  found->second(call);
  return true;
}

// Names come out in the map's sorted order, as views of strings owned by the static table, so they
// stay valid for the life of the program.
std::vector<std::string_view> command_names() {
  std::vector<std::string_view> names;
  for (const auto& [name, body] : commands()) names.emplace_back(name);
  return names;
}

}  // namespace orvo::shell
