/*
 * Checks that Point::set zeroes omitted coordinates and that chained add calls accumulate.
 */
#include "orvane/Point.h"

#include <gtest/gtest.h>

using orvane::Point;

TEST(Point, SetZeroesOmittedCoordinatesAndAddAccumulates) {
  Point p(4, 5);
  EXPECT_EQ(p.set(9), Point(9, 0));
  EXPECT_EQ(p.set(), Point(0, 0));
  p.add(Point(1.5, -2)).add(Point(1, 1));
  EXPECT_EQ(p, Point(2.5, -1));
}
