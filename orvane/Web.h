#pragma once

#include <functional>
#include <string>

#include "orvane/Value.h"

namespace orvane {

// Links, one-shot HTTP requests and URL-encoded answers.
class Web {
 public:
  using DataCallback = std::function<void(const std::string& data)>;
  using ErrorCallback = std::function<void(const std::string& message)>;

  Web() = delete;

  // Opens the link in the system's browser. Only http and https links are
  // opened; anything else is refused with a log line.
  static void open(const std::string& url);
  // One request, POST unless `post` is false, with the parameters of a
  // string-keyed map (null for none) URL-encoded in the map's order. Runs to
  // its end before returning; by then the data or the error callback has run
  // (when given). The request is bounded by the HTTP client's connect and
  // total timeouts and its cap on the answer's size; each ends in the error
  // callback.
  static void send(const std::string& url, bool post = true, const Value& parameters = Value(),
                   DataCallback onData = nullptr, ErrorCallback onError = nullptr);
  // "a=1&b=x%20y" as a string-keyed map of strings, in order of first
  // appearance; a repeated key takes the later value. Never fails.
  static Value parseVariables(const std::string& text);
};

}  // namespace orvane
