/*
 * Counts milliseconds on a steady clock anchored during static initialisation. When a replacement
 * source is set, its value is returned as is instead.
 */
#include "orvane/platform/Clock.h"

#include <chrono>

namespace orvane::platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

const SteadyClock::time_point& startTime() {
  static const SteadyClock::time_point start = SteadyClock::now();
  return start;
}
// Taken during static initialisation so "since start" means since the process began.
[[maybe_unused]] const SteadyClock::time_point& kStart = startTime();

Clock::Source& source() {
  static Clock::Source current;
  return current;
}

}  // namespace

std::int32_t Clock::milliseconds() {
  // An installed source wins outright. The real clock's start point is still the one taken at
  // static initialisation.
  if (source()) return source()();
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - startTime());
  return static_cast<std::int32_t>(elapsed.count());
}

Clock::Source Clock::setSource(Source next) {
  Source previous = std::move(source());
  source() = std::move(next);
  return previous;
}

}  // namespace orvane::platform
