#include "local_http_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace orvo::testing {

namespace {

bool same_without_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

std::string_view without_outer_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

int bound_socket(int& port) {
  int socket_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (socket_fd < 0 || ::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ADD_FAILURE() << "cannot bind a socket on 127.0.0.1";
    return socket_fd;
  }
  socklen_t length = sizeof address;
  ::getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return socket_fd;
}

ReceivedRequest parse_request(std::string_view head, std::string body) {
  ReceivedRequest request;
  request.body = std::move(body);
  auto line_end = head.find("\r\n");
  request.request_line = std::string(head.substr(0, line_end));
  head.remove_prefix(line_end == std::string_view::npos ? head.size() : line_end + 2);
  while (!head.empty()) {
    auto end = head.find("\r\n");
    auto line = head.substr(0, end);
    head.remove_prefix(end == std::string_view::npos ? head.size() : end + 2);
    auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    request.headers.emplace_back(std::string(line.substr(0, colon)),
                                 std::string(without_outer_blanks(line.substr(colon + 1))));
  }
  return request;
}

}  // namespace

std::vector<std::string> ReceivedRequest::header_values(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [header, value] : headers) {
    if (same_without_case(header, name)) values.push_back(value);
  }
  return values;
}

LocalHttpServer::LocalHttpServer(std::optional<std::string> raw_answer) : raw_answer_(std::move(raw_answer)) {
  listener_ = bound_socket(port_);
  ::listen(listener_, 8);
  if (::pipe2(stop_pipe_, O_CLOEXEC) != 0) ADD_FAILURE() << "cannot make the stop pipe";
  thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  if (::write(stop_pipe_[1], "x", 1) != 1) ADD_FAILURE() << "cannot stop the server";
  thread_.join();
  ::close(listener_);
  ::close(stop_pipe_[0]);
  ::close(stop_pipe_[1]);
}

std::string LocalHttpServer::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<ReceivedRequest> LocalHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LocalHttpServer::serve() {
  for (;;) {
    pollfd watched[] = {{listener_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    ::poll(watched, 2, -1);
    if (watched[1].revents) return;
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    ++connections_;
    handle(connection);
    ::close(connection);
  }
}

void LocalHttpServer::handle(int connection) {
  if (!read_request(connection)) return;
  if (!raw_answer_) {
    pollfd stop = {stop_pipe_[0], POLLIN, 0};
    ::poll(&stop, 1, -1);
    return;
  }
  std::string_view rest = *raw_answer_;
  while (!rest.empty()) {
    auto sent = ::send(connection, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(sent));
  }
  ::shutdown(connection, SHUT_WR);
}

// Reads and records one request: its head, then as many body bytes as its Content-Length
// names. False when the peer went away first or the server is ending.
bool LocalHttpServer::read_request(int connection) {
  std::string data;
  std::size_t head_end = std::string::npos;
  std::size_t wanted = 0;
  for (;;) {
    if (head_end == std::string::npos) {
      head_end = data.find("\r\n\r\n");
      if (head_end != std::string::npos) {
        auto request = parse_request(std::string_view(data).substr(0, head_end), "");
        auto lengths = request.header_values("content-length");
        wanted = head_end + 4 + (lengths.empty() ? 0 : std::strtoul(lengths.front().c_str(), nullptr, 10));
      }
    }
    if (head_end != std::string::npos && data.size() >= wanted) {
      std::lock_guard lock(mutex_);
      requests_.push_back(parse_request(std::string_view(data).substr(0, head_end), data.substr(head_end + 4)));
      return true;
    }
    pollfd watched[] = {{connection, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    ::poll(watched, 2, -1);
    if (watched[1].revents) return false;
    char buffer[4096];
    auto got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string http_answer(int status, std::string_view body, std::string_view content_type,
                        std::string_view extra_headers) {
  std::string answer = "HTTP/1.1 " + std::to_string(status) + " Status\r\n";
  answer += "Content-Type: " + std::string(content_type) + "\r\n";
  answer += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  answer += extra_headers;
  answer += "Connection: close\r\n\r\n";
  answer += body;
  return answer;
}

int refused_port() {
  int port = 0;
  int socket_fd = bound_socket(port);
  ::close(socket_fd);
  return port;
}

}  // namespace orvo::testing
