#pragma once

#include <cmath>
#include <cstdint>

// What floorInt and ceilInt give for a value they cannot convert: one outside
// the 32-bit range becomes its nearer end, not-a-number 0. Called only for
// such values.
inline std::int32_t outOfRangeInt(double v) {
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return 0;
}

// floor(v) as a 32-bit integer, saturating, not-a-number giving 0: how the
// world turns every coordinate into a column or a row. Inside the integer
// range the truncation is exact and one step down mends negative fractions;
// a library floor call at every read of a cell is dearer than the read.
inline std::int32_t floorInt(double v) {
  if (v > -2147483648.0 && v < 2147483647.0) {
    const auto t = static_cast<std::int32_t>(v);
    return static_cast<double>(t) > v ? t - 1 : t;
  }
  return outOfRangeInt(v);
}

// ceil(v) as a 32-bit integer, saturating alike, not-a-number giving 0.
inline std::int32_t ceilInt(double v) {
  if (v > -2147483648.0 && v < 2147483647.0) {
    const auto t = static_cast<std::int32_t>(v);
    return static_cast<double>(t) < v ? t + 1 : t;
  }
  return outOfRangeInt(v);
}
