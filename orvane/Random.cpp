#include "orvane/Random.h"

#include <random>
#include <utility>

namespace orvane {
namespace {

std::mt19937_64& generator() {
  static std::mt19937_64 engine{[] {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }()};
  return engine;
}

Random::Source& installed() {
  static Random::Source source;
  return source;
}

}  // namespace

double Random::next() {
  if (installed()) return installed()();
  // The top 53 bits make every double of the form k / 2^53, so 1 is never
  // reached (generate_canonical may round up to it).
  return static_cast<double>(generator()() >> 11) * 0x1.0p-53;
}

Random::Source Random::setSource(Source source) {
  Source previous = std::move(installed());
  installed() = std::move(source);
  return previous;
}

void Random::seed(std::uint64_t value) { generator().seed(value); }

}  // namespace orvane
