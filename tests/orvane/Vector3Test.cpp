/*
 * Checks Vector3's in-place operations: set with omitted coordinates, normalize returning itself
 * and turning a zero vector into NaN, clone giving a separate copy, and cross writing into an
 * output that may alias an input.
 */
#include "orvane/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

using orvane::Vector3;

TEST(Vector3, SetWithOmittedCoordinatesZeroesThem) {
  Vector3 v(1, 2, 3);
  EXPECT_EQ(v.set(), Vector3(0, 0, 0));
  v.set(1, 2, 3);
  EXPECT_EQ(v.set(7), Vector3(7, 0, 0));
}

TEST(Vector3, NormalizeScalesToUnitLengthAndZeroBecomesNaN) {
  Vector3 v(3, 0, 4);
  EXPECT_DOUBLE_EQ(v.length(), 5);
  EXPECT_EQ(&v.normalize(), &v);
  EXPECT_EQ(v, Vector3(0.6, 0, 0.8));

  Vector3 zero;
  zero.normalize();
  EXPECT_TRUE(std::isnan(zero.x) && std::isnan(zero.y) && std::isnan(zero.z));
}

TEST(Vector3, SubtractAndCloneAreIndependent) {
  Vector3 a(5, 5, 5);
  Vector3 b = a.clone();
  a.subtract(Vector3(1, 2, 3));
  EXPECT_EQ(a, Vector3(4, 3, 2));
  EXPECT_EQ(b, Vector3(5, 5, 5));
}

TEST(Vector3, CrossReadsBothInputsBeforeWritingTheResult) {
  Vector3 x(1, 0, 0), y(0, 1, 0);
  EXPECT_EQ(Vector3::cross(x, y), Vector3(0, 0, 1));
  EXPECT_EQ(Vector3::cross(y, x), Vector3(0, 0, -1));
  // Traced: x = 3·7 − 4·6 = −3, y = 4·5 − 2·7 = 6, z = 2·6 − 3·5 = −3.
  EXPECT_EQ(Vector3::cross(Vector3(2, 3, 4), Vector3(5, 6, 7)), Vector3(-3, 6, -3));

  Vector3 a = x;
  // The output aliases the first input, so the result is right only if both inputs are read before
  // any component is written.
  EXPECT_EQ(&Vector3::cross(a, y, a), &a);
  EXPECT_EQ(a, Vector3(0, 0, 1));
  Vector3 b = y;
  Vector3::cross(x, b, b);
  EXPECT_EQ(b, Vector3(0, 0, 1));
}
