#pragma once

#include <cstdint>
#include <functional>

namespace orvane::platform {

// Whole milliseconds since the application started. Tests pin time by
// installing their own source.
class Clock {
 public:
  using Source = std::function<std::int32_t()>;

  static std::int32_t milliseconds();
  // An empty source restores the real clock. Returns the previous source.
  static Source setSource(Source source);
};

}  // namespace orvane::platform
