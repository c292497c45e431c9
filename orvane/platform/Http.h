#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::platform {

// A blocking HTTP request: a URL, name-value parameters, and a data or an
// error handler. `request` runs to its end on the calling thread, so every
// request is bounded: a connect timeout, a total timeout and a cap on the
// answer's size, each reported through the error handler. Only http and https
// are spoken, redirects included.
class Http {
 public:
  struct Limits {
    long connectTimeoutMs = 4000;
    long totalTimeoutMs = 8000;
    std::size_t maxBodyBytes = 1024 * 1024;
  };
  // The limits every request uses; returns the previous ones. Tests shorten
  // the timeouts.
  static Limits setLimits(const Limits& limits);
  static Limits limits();

  explicit Http(std::string url);

  // Parameters go out URL-encoded in the order they were set: in the query
  // string for GET, as a form-encoded body for POST.
  void setParameter(std::string name, std::string value);

  // The answer body of a 2xx answer.
  std::function<void(const std::string& data)> onData;
  // Anything else: a transport failure, a timeout, an answer over the cap, a
  // status outside 2xx.
  std::function<void(const std::string& message)> onError;

  void request(bool post);

 private:
  // "name=value&…" with every name and value URL-encoded.
  std::string encodedParameters() const;

  std::string url_;
  std::vector<std::pair<std::string, std::string>> parameters_;
};

}  // namespace orvane::platform
