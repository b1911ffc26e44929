/*
 * Turns a page's message text into a PageMessage. Lone surrogate escapes are repaired first, then
 * the text is bounds-checked and parsed whole; a text that is too deep, holds a NUL or fails to
 * parse is instead walked by MessageOutline, a SAX handler that keeps the id, name and faulty
 * argument seen before the walk stopped, so the call can still be answered with a refusal.
 */
#include "framework/page_message.h"

#include <utility>

#include "framework/json_bounds.h"

namespace orvo::framework {
namespace {

// Walks a message that is not read whole, keeping only what it needs to answer: the id,
// the name, the argument that holds the fault and the fault itself. It stops at the depth
// limit, so nothing deep is walked or kept.
class MessageOutline final : public nlohmann::json_sax<Json> {
 public:
  // Taken only from an integer directly under the top-level object, as read_page_message also
  // requires.
  std::optional<Json> id;
  std::string cmd;
  std::string argument;  // the member of "args" being read when the walk stopped
  std::string fault;

  bool null() override { return value_read(); }
  bool boolean(bool) override { return value_read(); }
  bool number_integer(number_integer_t value) override {
    // Depth 1 means a value of a member of the outermost container, and member_ names which
    // member.
    if (depth_ == 1 && member_ == "id") id = value;
    return value_read();
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (depth_ == 1 && member_ == "id") id = value;
    return value_read();
  }
  bool number_float(number_float_t, const string_t&) override { return value_read(); }
  bool string(string_t& value) override {
    if (depth_ == 1 && member_ == "cmd") cmd = value;
    return value_read();
  }
  bool binary(binary_t&) override { return value_read(); }
  bool start_object(std::size_t) override { return open(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& name) override {
    // At depth 2 within "args" the key names the argument now being read, so a fault inside it can
    // be blamed on it.
    if (depth_ == 1) member_ = name;
    if (depth_ == 2 && in_args_) argument = name;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    fault = error.what();
    return false;
  }

 private:
  bool value_read() {
    // Clearing after each scalar value stops a later value from matching the key before it: after
    // "id":7 a stray value is no longer taken for the id.
    if (depth_ == 1) member_.clear();
    if (depth_ == 2 && in_args_) argument.clear();
    return true;
  }
  bool open() {
    // Decided before the depth rises, while member_ still names the top-level member whose
    // container this is.
    if (depth_ == 1) in_args_ = member_ == "args";
    // Returning false from a SAX callback ends the walk, so a text nested past the limit is never
    // walked further down.
    if (++depth_ > page_message_depth_limit) {
      fault = "nested deeper than " + std::to_string(page_message_depth_limit) + " levels";
      return false;
    }
    return true;
  }
  bool close() {
    // Back at depth 1 a top-level member's container value has ended, so its name and the args
    // flag no longer apply.
    if (--depth_ == 1) {
      member_.clear();
      in_args_ = false;
    }
    // After a nested container inside an argument closes, that argument is done: for args
    // {"a":[1]}, "a" is cleared when the array ends.
    if (depth_ == 2 && in_args_) argument.clear();
    return true;
  }

  std::size_t depth_ = 0;
  std::string member_;  // the top-level member whose value is being read
  bool in_args_ = false;
};

PageMessage read_outline(const std::string& text) {
  MessageOutline outline;
  Json::sax_parse(text, &outline, nlohmann::detail::input_format_t::json, true);
  // No fault here means neither the depth limit nor a syntax error stopped the walk, which leaves
  // the NUL byte within_json_bounds refused.
  if (outline.fault.empty()) outline.fault = "the message holds a NUL character";
  PageMessage message;
  message.id = std::move(outline.id);
  message.cmd = std::move(outline.cmd);
  // With a named argument, the refusal reads like "invalid args `img` for command `save`: ...";
  // without one, it is blamed on the message.
  message.refusal = outline.argument.empty()
                        ? "invalid message for command `" + message.cmd + "`: " + outline.fault
                        : "invalid args `" + outline.argument + "` for command `" + message.cmd + "`: " + outline.fault;
  return message;
}

}  // namespace

PageMessage read_page_message(std::string text) {
  replace_lone_surrogate_escapes(text);
  // Checked before Json::parse, so a deep text never reaches the recursive reader.
  if (!within_json_bounds(text, page_message_depth_limit)) return read_outline(text);
  // With exceptions off, a syntax error gives a discarded value instead of throwing.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return read_outline(text);

  PageMessage message;
  // Valid JSON that is not an object, such as "[1]", gives no id, an empty cmd and an empty
  // refusal.
  if (!parsed.is_object()) return message;
  // An id of 7.5 or "7" is not an integer, so the message has no id.
  if (auto id = parsed.find("id"); id != parsed.end() && id->is_number_integer()) message.id = *id;
  if (auto cmd = parsed.find("cmd"); cmd != parsed.end() && cmd->is_string()) message.cmd = cmd->get<std::string>();
  // The args are moved over whatever their type; when absent, the default empty object stays.
  if (auto args = parsed.find("args"); args != parsed.end()) message.args = std::move(*args);
  return message;
}

}  // namespace orvo::framework
