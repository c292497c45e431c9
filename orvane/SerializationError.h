#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "orvane/Value.h"

namespace orvane {

// A value that cannot be written, or a text that cannot be read. The message
// says what and, for texts, where. A text may also raise a value of its own
// (the "x" item); the error then carries that value and its text form.
class SerializationError : public std::runtime_error {
 public:
  explicit SerializationError(const std::string& message) : std::runtime_error(message) {}
  SerializationError(const std::string& message, Value raised)
      : std::runtime_error(message), raised_(std::move(raised)) {}

  // The value an "x" item raised; null for every other error.
  const Value& raised() const noexcept { return raised_; }

 private:
  Value raised_;
};

}  // namespace orvane
