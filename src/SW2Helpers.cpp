#include "SW2Helpers.h"

#include <cmath>

#include "orvane/Random.h"

std::int32_t SW2Helpers::randomNumber(double a, double b) {
  double r = orvane::Random::next();
  return static_cast<std::int32_t>(std::floor((b - a + 1) * r + a));
}
