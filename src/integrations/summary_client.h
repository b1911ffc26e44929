#pragma once

#include "integrations/http_post.h"
#include "integrations/key_store.h"
#include "platform/result.h"

#include <string>
#include <string_view>

namespace orvo::integrations {

// Where the messages requests go.
struct ProviderEndpoint {
  std::string host;  // scheme and authority, e.g. "https://api.anthropic.com"
  HttpTimeouts timeouts{};
};

// The notes as a short prompt-ready text, written by the provider with the active key, or
// the message for the user. The missing key is told before blank notes; neither sends
// anything. Blocks until the provider has answered.
Result<std::string> summarize_notes(KeyStoreAccess& keys, std::string_view notes, const ProviderEndpoint& provider);

// The same with the key given (trimmed, not blank).
Result<std::string> request_summary(const ProviderEndpoint& provider, const std::string& key,
                                    std::string_view notes);

}  // namespace orvo::integrations
