#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// A one-connection-at-a-time HTTP server on 127.0.0.1 for client tests. It
// records every request and answers each with the same canned answer.
class LocalHttpServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    // Without a Content-Length the body simply runs until the connection closes.
    bool sendLength = true;
    std::vector<std::pair<std::string, std::string>> headers;
    // Read the request, then say nothing until the client gives up.
    bool neverAnswer = false;

    static Answer reply(int status, std::string body = {}) {
      Answer answer;
      answer.status = status;
      answer.body = std::move(body);
      return answer;
    }
    Answer& withoutLength() {
      sendLength = false;
      return *this;
    }
    Answer& header(std::string name, std::string value) {
      headers.emplace_back(std::move(name), std::move(value));
      return *this;
    }
    static Answer silence() {
      Answer answer;
      answer.neverAnswer = true;
      return answer;
    }
  };
  struct Request {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;

    std::string header(const std::string& lowerName) const;
  };

  explicit LocalHttpServer(Answer answer);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string url(const std::string& path = "/") const;
  std::vector<Request> requests() const;

  // A local port with nothing listening on it.
  static int closedPort();

 private:
  void serve();
  void handle(int connection);

  Answer answer_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace testsupport
