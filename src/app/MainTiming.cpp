// Frame timing and version numbers of the game root.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "app/Main.h"
#include "orvane/Helpers.h"
#include "orvane/Mathz.h"

double Main::getNow() const { return orvane::Helpers::getTimer(); }

// Elapsed milliseconds since the last call, floored at 1 ms so that dt is never zero and the frame
// rate stays at most 1000: for 8 ms, dt is 0.008 and fpsSW2 is 125, and the smoothed value moves a
// tenth of the way toward it.
void Main::calculateDeltaTime() {
  double now = getNow();
  double d = now - lastTime;
  if (d < 1) d = 1;
  double dt = d / 1000;
  lastTime = now;
  timeDelta = dt;
  fpsSW2 = 1 / dt;
  fpsSW2Smoothed = fpsSW2Smoothed + (fpsSW2 - fpsSW2Smoothed) * 0.1;
  timeAccumulator = timeAccumulator + dt;
  // Steps due are the accumulated seconds times 120, floored and capped at 100: an accumulator of
  // 0.02 s gives 2.4, so 2 steps, and 0.02 mod 1/120 leaves about 0.00333 s.
  double x = timeAccumulator * 120;
  if (x > 100) x = 100;
  performCount = static_cast<std::int32_t>(std::floor(x));
  // Of the whole accumulator: time beyond the 100-step cap is dropped.
  timeAccumulator = orvane::Mathz::modulus(timeAccumulator, 0.008333333333333333);
}

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t saturatingMultiply(std::int64_t a, std::int64_t b) {
  std::int64_t result = 0;
  // On overflow the result saturates toward the sign of the true product.
  if (__builtin_mul_overflow(a, b, &result)) return (a < 0) != (b < 0) ? kMin : kMax;
  return result;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t result = 0;
  // Addition can only overflow when both operands share a sign, so the sign of b picks the bound.
  if (__builtin_add_overflow(a, b, &result)) return b < 0 ? kMin : kMax;
  return result;
}

// The integer at the start of a part: leading spaces, an optional sign, then
// decimal digits or "0x" and hexadecimal digits; 0 when there is no number.
// Kept within 32 bits, as a parsed integer is.
std::int64_t leadingInteger(const std::string& part) {
  // For example, "12abc" gives 12, "0x1F" gives 31, " -3" gives -3, and "" or "abc" gives 0; "0x"
  // without a hex digit after it reads as 0.
  std::size_t i = 0;
  while (i < part.size() && (part[i] == ' ' || part[i] == '\t' || part[i] == '\n' || part[i] == '\r')) ++i;
  bool negative = false;
  if (i < part.size() && (part[i] == '-' || part[i] == '+')) negative = part[i++] == '-';
  int base = 10;
  if (i + 2 < part.size() && part[i] == '0' && (part[i + 1] == 'x' || part[i + 1] == 'X') &&
      std::isxdigit(static_cast<unsigned char>(part[i + 2]))) {
    base = 16;
    i += 2;
  }
  std::int64_t value = 0;
  for (; i < part.size(); ++i) {
    char c = part[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    value = value * base + digit;
    // Clamped at every digit, so value * base never overflows 64 bits; a negative part bottoms out
    // at -2147483647.
    if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
  }
  return negative ? -value : value;
}

}  // namespace

std::int64_t Main::versionToNumber(const std::string& version) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = version.find('.', start);
    // Empty parts, as in "1..2" or a trailing dot, become empty strings and count as 0.
    parts.push_back(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  while (parts.size() < 4) parts.push_back("0");
  std::size_t n = parts.size();
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::int64_t weight = 1;
    // The weight is 1000 raised to the number of parts after this one, saturating when there are
    // many parts.
    for (std::size_t k = 0; k < n - 1 - i; ++k) weight = saturatingMultiply(weight, 1000);
    sum = saturatingAdd(sum, saturatingMultiply(leadingInteger(parts[i]), weight));
  }
  return sum;
}
