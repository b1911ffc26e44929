/*
 * Sends notes to the summary provider: the active key is fetched first, blank notes are refused
 * before any request, and the HTTP answer goes to read_summary_response.
 */
#include "integrations/summary_client.h"

#include "integrations/summary_request.h"
#include "integrations/summary_response.h"
#include "integrations/text_trim.h"

#include <vector>

namespace orvo::integrations {

Result<std::string> summarize_notes(KeyStoreAccess& keys, std::string_view notes, const ProviderEndpoint& provider) {
  auto key = get_active_key(keys);
  if (!key) return fail("Add your Anthropic API key to use AI Summarize.");
  return request_summary(provider, *key, notes);
}

Result<std::string> request_summary(const ProviderEndpoint& provider, const std::string& key,
                                    std::string_view notes) {
  const auto trimmed = trim_white_space(notes);
  // A key with notes of only white space still sends nothing.
  if (trimmed.empty()) return fail("Nothing to summarize.");

  // Sent in this order.
  const std::vector<HttpHeader> headers = {
      {"x-api-key", key},
      {"anthropic-version", std::string(provider_api_version)},
      {"content-type", "application/json"},
  };
  auto response = http_post(provider.host + std::string(messages_path), headers, summary_request_body(trimmed),
                            provider.timeouts);
  // A transport failure passes its own message on; any status that was received, error or not,
  // goes to the response reader.
  if (!response) return fail(response.error());
  return read_summary_response(response->status, response->body);
}

}  // namespace orvo::integrations
