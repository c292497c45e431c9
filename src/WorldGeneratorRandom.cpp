#include <cmath>

#include "WorldGenerator.h"
#include "WrapInt.h"
#include "orvane/Mathz.h"

using orvane::Mathz;

std::int32_t WorldGenerator::randomNumberSeed(double x, std::int32_t min, std::int32_t max, std::int32_t seed) {
  const double modulus = 233280;
  const double multiplier = 930001;
  // 7·seed wraps as a 32-bit product before it becomes a double; every other
  // use of the seed takes its exact value.
  double k = static_cast<double>(WrapInt::mul(7, seed));
  double s = static_cast<double>(seed);
  double r = Mathz::modulus((k + x * 3.14159) * multiplier + s * x, modulus);
  // m is a real number: the loop runs floor(m) times.
  double m = Mathz::modulus(x, 5) + 2;
  for (double i = 1; m >= i; i = i + 1) {
    r = Mathz::modulus(s * x + r * multiplier, modulus);
  }
  double span = static_cast<double>(WrapInt::add(WrapInt::sub(max, min), 1));
  return WrapInt::fromDouble(std::floor(span * r / modulus + static_cast<double>(min)));
}

std::int32_t WorldGenerator::regionSalt(std::int32_t rx) noexcept {
  return WrapInt::abs(WrapInt::sub(WrapInt::mul(3, rx), 1));
}

WorldGenerator::Rolls::Rolls(std::int32_t seed, std::int32_t rx, std::int32_t start) noexcept
    : seed_(seed), base_(regionSalt(rx)), counter_(start) {}

std::int32_t WorldGenerator::Rolls::roll(std::int32_t min, std::int32_t max) {
  skip();
  return randomNumberSeed(static_cast<double>(currentX()), min, max, seed_);
}

std::int32_t WorldGenerator::Rolls::nextSalt() noexcept {
  skip();
  return currentX();
}

void WorldGenerator::Rolls::skip() noexcept { counter_ = WrapInt::add(counter_, 1); }

std::int32_t WorldGenerator::Rolls::currentX() const noexcept { return WrapInt::add(counter_, base_); }
