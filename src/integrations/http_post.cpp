#include "integrations/http_post.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>

namespace orvo::integrations {

namespace {

// curl_global_init is not thread-safe in every libcurl, and calls run on pool threads.
void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A header value may hold tab and any byte from space on, except DEL; a line break would
// end the header and start another.
bool valid_header_value(std::string_view value) {
  return std::ranges::none_of(value, [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

class HeaderList {
 public:
  HeaderList() = default;
  HeaderList(const HeaderList&) = delete;
  HeaderList& operator=(const HeaderList&) = delete;
  ~HeaderList() { curl_slist_free_all(list_); }

  bool append(const std::string& line) {
    curl_slist* longer = curl_slist_append(list_, line.c_str());
    if (!longer) return false;
    list_ = longer;
    return true;
  }
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

// Far beyond any summary; a longer body is not read (a hostile or broken endpoint could
// otherwise fill the memory).
constexpr std::size_t body_size_limit = 8 * 1024 * 1024;

// What arrives while the transfer runs.
struct Received {
  std::uint16_t status = 0;
  bool headers_done = false;
  std::string body;
};

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& received = *static_cast<Received*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    auto space = line.find(' ');
    auto code = space == std::string_view::npos ? std::string_view() : line.substr(space + 1, 3);
    std::uint16_t status = 0;
    if (code.size() == 3 && std::ranges::all_of(code, [](char c) { return c >= '0' && c <= '9'; })) {
      for (char digit : code) status = static_cast<std::uint16_t>(status * 10 + (digit - '0'));
    }
    received.status = status;
  } else if ((line == "\r\n" || line == "\n") && received.status >= 200) {
    // An interim 1xx block is followed by the real one.
    received.headers_done = true;
  }
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& received = *static_cast<Received*>(user);
  // Taking less than was given ends the transfer; the body then counts as broken off.
  if (size * count > body_size_limit - received.body.size()) return 0;
  received.body.append(data, size * count);
  return size * count;
}

}  // namespace

Result<HttpResponse> http_post(const std::string& url, const std::vector<HttpHeader>& headers,
                               const std::string& body, const HttpTimeouts& timeouts) {
  const std::string send_failure = "error sending request for url (" + url + ")";
  HeaderList list;
  for (const auto& header : headers) {
    if (!valid_header_value(header.value) || !list.append(header.name + ": " + header.value)) {
      return fail("builder error");
    }
  }
  // libcurl would otherwise wait for "100 Continue" before sending a larger body.
  if (!list.append("Expect:")) return fail("builder error");

  init_curl_once();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return fail(send_failure);
  CURL* handle = curl.get();

  Received received;
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  // Signals cannot be used for time-outs on the pool threads the calls run on.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.total.count()));
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list.get());
  // Through a proxy, its "200 Connection established" is not the origin's answer: only the
  // origin's headers may count as the response's.
  curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &received);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &received);

  const CURLcode code = curl_easy_perform(handle);
  if (code == CURLE_OK) return HttpResponse{received.status, std::move(received.body)};
  if (received.headers_done) return HttpResponse{received.status, std::nullopt};
  return fail(send_failure);
}

}  // namespace orvo::integrations
