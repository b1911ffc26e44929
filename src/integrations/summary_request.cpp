#include "integrations/summary_request.h"

#include <nlohmann/json.hpp>

namespace orvo::integrations {

namespace {
constexpr std::string_view instruction =
    "You turn rough notes about a screenshot into a tight, prompt-ready blurb to paste into an AI coding/chat "
    "session. Keep it concise, preserve technical details, file names, errors, and the user's intent. No "
    "preamble, no markdown headers \u2014 just the cleaned-up text.";
static_assert(instruction.size() == 264);
}  // namespace

const std::string_view summary_system_instruction = instruction;

std::string summary_request_body(std::string_view trimmed_notes) {
  // nlohmann::json (not the ordered flavour) keeps object keys sorted, which is the order
  // the provider request is written in.
  nlohmann::json message;
  message["role"] = "user";
  message["content"] = std::string(summary_user_prefix).append(trimmed_notes);

  nlohmann::json body;
  body["model"] = summary_model;
  body["max_tokens"] = summary_token_limit;
  body["system"] = instruction;
  body["messages"] = nlohmann::json::array({std::move(message)});
  // Notes reach here as UTF-8 decoded from the page's JSON; should a byte sequence still be
  // invalid, it goes out as U+FFFD instead of the writer throwing.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace orvo::integrations
