#pragma once

#include "platform/result.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvo::integrations {

struct HttpHeader {
  std::string name;
  std::string value;
};

// Without these a provider that accepts the connection and never answers would hold the
// call, and the user's summary, forever.
struct HttpTimeouts {
  std::chrono::milliseconds connect{std::chrono::seconds(30)};
  std::chrono::milliseconds total{std::chrono::minutes(3)};
};

struct HttpResponse {
  std::uint16_t status = 0;
  std::optional<std::string> body;  // none when it broke off after the headers or ran over 8 MiB
};

// One POST on a connection of its own, TLS verified, redirects not followed (they would
// carry the request's headers, the secret among them, to wherever they point). Fails with
// "builder error" for a header value that may not go out, before anything is sent, and with
// "error sending request for url (...)" when no response headers arrive.
Result<HttpResponse> http_post(const std::string& url, const std::vector<HttpHeader>& headers,
                               const std::string& body, const HttpTimeouts& timeouts);

}  // namespace orvo::integrations
