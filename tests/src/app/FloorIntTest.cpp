/*
 * Checks floorInt and ceilInt, which turn any double into a 32-bit integer. Inside the int32 range
 * they round toward minus or plus infinity. Beyond the range or at the infinities they saturate to
 * its ends, and NaN gives 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "app/FloorInt.h"

namespace {

// One input and its expected result; the ceil test reuses the record, so there the field named
// floor holds the ceiling.
struct FloorCase {
  double v;
  std::int32_t floor;
};

// The truncation shortcut must agree with a true floor across the whole
// range, and saturate past it.
TEST(FloorInt, FloorsEveryDoubleToA32BitInteger) {
  const double inf = std::numeric_limits<double>::infinity();
  // The lowest int32 is written as -2147483647 - 1 because 2147483648 alone does not fit in int.
  // Values like -2.5 and -0.9999999999999999 truncate toward zero to -2 and 0, so they show
  // whether the result is stepped down to -3 and -1.
  const FloorCase cases[] = {
      {0.0, 0},
      {-0.0, 0},
      {2.5, 2},
      {-2.5, -3},
      {-3.0, -3},
      {-1e-300, -1},
      {0.9999999999999999, 0},
      {-0.9999999999999999, -1},
      {2147483646.5, 2147483646},
      {2147483647.0, 2147483647},
      {2147483647.9, 2147483647},
      {1e300, 2147483647},
      {inf, 2147483647},
      {-2147483647.5, -2147483647 - 1},
      {-2147483648.0, -2147483647 - 1},
      {-2147483648.5, -2147483647 - 1},
      {-inf, -2147483647 - 1},
      {std::nan(""), 0},
  };
  // The input is streamed with each failure so the failing case can be told apart.
  for (const FloorCase& c : cases) EXPECT_EQ(floorInt(c.v), c.floor) << c.v;
}

TEST(FloorInt, CeilsEveryDoubleToA32BitInteger) {
  const double inf = std::numeric_limits<double>::infinity();
  const FloorCase cases[] = {
      {0.0, 0},
      {-0.0, 0},
      {2.5, 3},
      {-2.5, -2},
      {3.0, 3},
      {1e-300, 1},
      {-0.9999999999999999, 0},
      {2147483646.5, 2147483647},
      {2147483647.0, 2147483647},
      {1e300, 2147483647},
      {inf, 2147483647},
      {-2147483647.5, -2147483647},
      {-2147483648.0, -2147483647 - 1},
      {-1e300, -2147483647 - 1},
      {-inf, -2147483647 - 1},
      {std::nan(""), 0},
  };
  // Here the field named floor holds the expected ceiling: 1e-300 must give 1, and -2147483647.5
  // must give -2147483647.
  for (const FloorCase& c : cases) EXPECT_EQ(ceilInt(c.v), c.floor) << c.v;
}

}  // namespace
