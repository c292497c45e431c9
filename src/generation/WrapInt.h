#pragma once

#include <cmath>
#include <cstdint>

// 32-bit integer arithmetic that wraps on overflow, two's complement, as the
// generator's seeds and salt counters do. Signed overflow is undefined in C++,
// so the work happens on unsigned values and comes back as a signed one
// (a well-defined conversion since C++20).
class WrapInt {
 public:
  WrapInt() = delete;

  static constexpr std::int32_t add(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
  }
  static constexpr std::int32_t sub(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
  }
  static constexpr std::int32_t mul(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
  }
  // |a|, with |INT_MIN| wrapping to INT_MIN.
  static constexpr std::int32_t abs(std::int32_t a) noexcept { return a < 0 ? sub(0, a) : a; }

  // A whole double to a 32-bit integer, reduced modulo 2^32 when it lies
  // outside the range; not-a-number and infinities give 0. Only absurd
  // argument ranges ever need the reduction, but the result must not depend
  // on what the processor does with an out-of-range conversion.
  static std::int32_t fromDouble(double d) noexcept {
    if (!std::isfinite(d)) return 0;
    if (d >= -2147483648.0 && d < 2147483648.0) return static_cast<std::int32_t>(d);
    double m = std::fmod(std::trunc(d), 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m));
  }
};
