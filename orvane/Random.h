#pragma once

#include <cstdint>
#include <functional>

namespace orvane {

// The process-wide source of uniform random numbers in [0, 1) for everything
// that is not seeded world generation: entity ids, drop spins, save timeouts,
// particles. Tests pin it by installing their own source.
class Random {
 public:
  using Source = std::function<double()>;

  Random() = delete;

  // A number in [0, 1).
  static double next();
  // An empty source restores the built-in generator. Returns the previous
  // source.
  static Source setSource(Source source);
  // Restarts the built-in generator from a seed (it starts from the system's
  // entropy otherwise).
  static void seed(std::uint64_t value);
};

}  // namespace orvane
