#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace orvo::testing {

struct ReceivedRequest {
  std::string request_line;                                  // e.g. "POST /v1/messages HTTP/1.1"
  std::vector<std::pair<std::string, std::string>> headers;  // in the order sent, values without outer blanks
  std::string body;

  // Every value sent under the name, compared without case.
  std::vector<std::string> header_values(std::string_view name) const;
};

// An HTTP/1.1 server on a free port of 127.0.0.1, serving one connection at a time on a
// thread of its own. It answers every request with the same raw bytes and then closes the
// connection; without an answer it holds each connection open, unanswered, until it ends.
class LocalHttpServer {
 public:
  explicit LocalHttpServer(std::optional<std::string> raw_answer);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string base_url() const;  // "http://127.0.0.1:PORT"
  std::vector<ReceivedRequest> requests() const;
  int connection_count() const { return connections_.load(); }

 private:
  void serve();
  void handle(int connection);
  bool read_request(int connection);

  std::optional<std::string> raw_answer_;
  int listener_ = -1;
  int stop_pipe_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> requests_;
  std::thread thread_;
};

// A complete answer with a body of the given type and its length.
std::string http_answer(int status, std::string_view body, std::string_view content_type = "application/json",
                        std::string_view extra_headers = "");

// A port of 127.0.0.1 that nothing listens on.
int refused_port();

}  // namespace orvo::testing
