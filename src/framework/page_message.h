#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "framework/json.h"

namespace orvo::framework {

// Deeper arguments than any page sends; a message nested deeper is refused unread.
inline constexpr std::size_t page_message_depth_limit = 256;

// A page's call, {"id": 7, "cmd": "name", "args": {...}}, as the bridge reads it.
struct PageMessage {
  std::optional<Json> id;  // none when the message names no call that could be answered
  std::string cmd;
  Json args = Json::object();
  std::string refusal;  // when not empty the call is answered with it as a rejection and runs nothing
};

// Reads the text the page sent. A message that cannot be read whole still gives its id and
// name when those stand before the fault (the page writes them first), so that the call is
// answered; lone surrogates in strings are read as U+FFFD.
PageMessage read_page_message(std::string text);

}  // namespace orvo::framework
