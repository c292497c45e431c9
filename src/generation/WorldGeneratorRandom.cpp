#include <cmath>
#include <cstdint>
#include <vector>

#include "generation/WorldGenerator.h"
#include "generation/WrapInt.h"
#include "orvane/Mathz.h"
#include "world/World.h"

using orvane::Mathz;

namespace {

// The remainder of truncated division is exact, so splitting a into its whole
// part and its fraction gives the library's double to the bit: the integer
// remainder of the whole part, plus the fraction (representable, as the sum
// needs no more bits than a itself). A zero keeps the sign of a.
// For |a| < 2^62 and whole b from 1 to 2^31.
inline double splitRemainder(double a, std::int64_t b) {
  // The conversion truncates, and the whole part converts back exactly.
  const auto whole = static_cast<std::int64_t>(a);
  const double fraction = a - static_cast<double>(whole);
  double r = static_cast<double>(whole % b) + fraction;
  if (r == 0) r = std::copysign(0.0, a);
  return r < 0 ? r + static_cast<double>(b) : r;
}

// The same made non-negative, for a divisor known when compiling (which turns
// the division into a multiplication).
template <std::int64_t B>
inline double remainderBy(double a) {
  return std::fabs(a) < 0x1p62 ? splitRemainder(a, B) : Mathz::modulus(a, static_cast<double>(B));
}

}  // namespace

double WorldGenerator::seedModulus(double a, double b) {
  if (b == 233280) return remainderBy<233280>(a);
  if (b == 5) return remainderBy<5>(a);
  if (!(std::fabs(a) < 0x1p62) || !(b >= 1 && b <= 0x1p31) || b != std::trunc(b)) return Mathz::modulus(a, b);
  return splitRemainder(a, static_cast<std::int64_t>(b));
}

namespace {

// The place-and-seed half of a roll: a fraction of 233280 that the range
// then scales.
double seedFraction(double x, std::int32_t seed) {
  const double multiplier = 930001;
  // 7·seed wraps as a 32-bit product before it becomes a double; every other
  // use of the seed takes its exact value.
  double k = static_cast<double>(WrapInt::mul(7, seed));
  double s = static_cast<double>(seed);
  double r = remainderBy<233280>((k + x * 3.14159) * multiplier + s * x);
  // m is a real number: the loop runs floor(m) times.
  double m = remainderBy<5>(x) + 2;
  for (double i = 1; m >= i; i = i + 1) {
    r = remainderBy<233280>(s * x + r * multiplier);
  }
  return r;
}

std::int32_t scaleFraction(double r, std::int32_t min, std::int32_t max) {
  const double modulus = 233280;
  double span = static_cast<double>(WrapInt::add(WrapInt::sub(max, min), 1));
  return WrapInt::fromDouble(std::floor(span * r / modulus + static_cast<double>(min)));
}

// The rolls of a region replay the same stretch of their sequence many times
// over (the mines start afresh every tenth, and only their ranges may
// differ), so the fractions worked out lately are kept by place.
double recentSeedFraction(std::int32_t x, std::int32_t seed) {
  struct Entry {
    std::int32_t x = 0;
    std::int32_t seed = 0;
    double fraction = -1;  // none yet: a fraction is never negative
  };
  thread_local std::vector<Entry> recent(std::size_t{1} << 16);
  Entry& entry = recent[static_cast<std::uint32_t>(x) & 0xFFFFu];
  if (entry.fraction < 0 || entry.x != x || entry.seed != seed) {
    entry = {x, seed, seedFraction(static_cast<double>(x), seed)};
  }
  return entry.fraction;
}

}  // namespace

std::int32_t WorldGenerator::randomNumberSeed(double x, std::int32_t min, std::int32_t max, std::int32_t seed) {
  return scaleFraction(seedFraction(x, seed), min, max);
}

std::int32_t WorldGenerator::regionSalt(std::int32_t rx) noexcept {
  return WrapInt::abs(WrapInt::sub(WrapInt::mul(3, rx), 1));
}

WorldGenerator::Rolls::Rolls(std::int32_t seed, std::int32_t rx, std::int32_t start) noexcept
    : seed_(seed), base_(regionSalt(rx)), counter_(start) {}

std::int32_t WorldGenerator::Rolls::roll(std::int32_t min, std::int32_t max) {
  skip();
  return scaleFraction(recentSeedFraction(currentX(), seed_), min, max);
}

std::int32_t WorldGenerator::Rolls::nextSalt() noexcept {
  skip();
  return currentX();
}

void WorldGenerator::Rolls::skip() noexcept { counter_ = WrapInt::add(counter_, 1); }

std::int32_t WorldGenerator::Rolls::currentX() const noexcept { return WrapInt::add(counter_, base_); }

std::int32_t WorldGenerator::randomNumberSeed(double x, std::int32_t min, std::int32_t max, const World& world) {
  return randomNumberSeed(x, min, max, world.seed);
}
