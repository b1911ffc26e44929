#pragma once

#include "platform/result.h"

#include <string>

namespace orvo::testing {

// A summary's outcome as one comparable text, so a failure shows which side it landed on.
inline std::string outcome(const Result<std::string>& result) {
  return result ? "reply: " + *result : "rejection: " + result.error();
}
inline std::string reply(const std::string& text) { return "reply: " + text; }
inline std::string rejection(const std::string& text) { return "rejection: " + text; }

inline std::string text_answer_body(const std::string& json_text) {
  return R"({"id":"msg_1","type":"message","role":"assistant","content":[{"type":"text","text":)" + json_text +
         "}]}";
}

}  // namespace orvo::testing
