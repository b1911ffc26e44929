#pragma once

#include <string>
#include <string_view>

namespace orvo::integrations {

inline constexpr std::string_view messages_path = "/v1/messages";
inline constexpr std::string_view provider_api_version = "2023-06-01";
inline constexpr std::string_view summary_model = "claude-haiku-4-5";
inline constexpr int summary_token_limit = 600;
inline constexpr std::string_view summary_user_prefix = "Rough notes about a screenshot:\n\n";
extern const std::string_view summary_system_instruction;

// The compact JSON text of the messages request for the notes (already trimmed), its
// object keys in byte order.
std::string summary_request_body(std::string_view trimmed_notes);

}  // namespace orvo::integrations
