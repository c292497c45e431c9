/*
 * A single-threaded HTTP/1.1 test server on a loopback port chosen by the system. A background
 * thread accepts one connection at a time, reads the head and any Content-Length body, and records
 * the request under a mutex. It then answers with the canned Answer, or never answers. requests()
 * copies the log under the same mutex, so a test can read it while the thread runs. The destructor
 * sets the stop flag, which every wait polls between short timeouts, and then joins the thread.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {
namespace {

// This is the poll timeout, so the stop flag is checked at least this often and the destructor
// waits about this long at most for a blocked wait.
constexpr int kPollMs = 20;

int boundSocket(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system for any free port; getsockname then reads back which one it chose.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    throw std::runtime_error("bind failed");
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// Waits for fd to be readable; false when stop was asked for first.
bool waitReadable(int fd, const std::atomic<bool>& stop) {
  while (!stop) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) > 0) return true;
  }
  return false;
}

void sendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;  // the client hung up (as it does past its size cap)
    sent += static_cast<std::size_t>(n);
  }
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// Returns the first header with this name, or an empty string if there is none; names are stored
// lowercased.
std::string LocalHttpServer::Request::header(const std::string& lowerName) const {
  for (const auto& [name, value] : headers) {
    if (name == lowerName) return value;
  }
  return "";
}

LocalHttpServer::LocalHttpServer(Answer answer) : answer_(std::move(answer)) {
  listener_ = boundSocket(port_);
  if (::listen(listener_, 8) != 0) {
    ::close(listener_);
    throw std::runtime_error("listen failed");
  }
  // The thread starts only once the socket listens, so url() works and connections can queue from
  // construction on.
  thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  stop_ = true;
  thread_.join();
  ::close(listener_);
}

std::string LocalHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Returns a port the system just handed out, on which nothing listens once the socket is closed.
int LocalHttpServer::closedPort() {
  int port = 0;
  int fd = boundSocket(port);
  ::close(fd);
  return port;
}

// Connections are served strictly one after another, so a client held by neverAnswer keeps later
// ones waiting in the backlog.
void LocalHttpServer::serve() {
  while (waitReadable(listener_, stop_)) {
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    handle(connection);
    ::close(connection);
  }
}

void LocalHttpServer::handle(int connection) {
  std::string data;
  char buffer[4096];
  std::size_t headerEnd;
  // Reads until the blank line that ends the head; any bytes read past it belong to the body.
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    if (!waitReadable(connection, stop_)) return;
    ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    data.append(buffer, static_cast<std::size_t>(n));
  }

  Request request;
  std::string head = data.substr(0, headerEnd);
  std::size_t lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  std::size_t space1 = requestLine.find(' ');
  std::size_t space2 = requestLine.find(' ', space1 + 1);
  request.method = requestLine.substr(0, space1);
  request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
  std::size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    std::size_t end = head.find("\r\n", pos);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(pos, end - pos);
    std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(' '));
      // Values lose only their leading spaces, and names are lowercased, so header() must be asked
      // with a lowercase name.
      request.headers.emplace_back(lower(line.substr(0, colon)), value);
    }
    pos = end + 2;
  }

  // Without a Content-Length, header() gives an empty string, strtoul gives 0, and no body is
  // awaited.
  std::size_t length = std::strtoul(request.header("content-length").c_str(), nullptr, 10);
  request.body = data.substr(headerEnd + 4);
  while (request.body.size() < length) {
    if (!waitReadable(connection, stop_)) return;
    ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    // A hang-up in mid-body still records what arrived.
    if (n <= 0) break;
    request.body.append(buffer, static_cast<std::size_t>(n));
  }
  {
    std::lock_guard lock(mutex_);
    // The request is recorded before any answer, so requests() also shows requests that are left
    // unanswered.
    requests_.push_back(request);
  }

  if (answer_.neverAnswer) {
    // Hold the connection open until the client hangs up or the test ends.
    while (waitReadable(connection, stop_)) {
      if (::recv(connection, buffer, sizeof buffer, 0) <= 0) return;
    }
    return;
  }

  std::string response = "HTTP/1.1 " + std::to_string(answer_.status) + " Canned\r\n";
  response += "Content-Type: text/plain; charset=utf-8\r\nConnection: close\r\n";
  // Without Content-Length, the body ends where the connection closes, as the Connection: close
  // header announces.
  if (answer_.sendLength) response += "Content-Length: " + std::to_string(answer_.body.size()) + "\r\n";
  for (const auto& [name, value] : answer_.headers) response += name + ": " + value + "\r\n";
  response += "\r\n";
  response += answer_.body;
  sendAll(connection, response);
}

}  // namespace testsupport
