/*
 * Tests Rectangle's normalisation and geometry. Constructors, set and the size setters turn a
 * negative width or height into a positive one by moving the origin. contains and intersects treat
 * edges as half-open, and intersection returns the overlap or a zero-sized rectangle. get_position
 * and get_size each hand out one cached Point per rectangle, which is refreshed from the fields on
 * every call.
 */
#include "orvane/Rectangle.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using orvane::Rectangle;

namespace {

// toArray gives x, y, width, height, so one comparison checks all four fields. For example, x 10
// with width -4 becomes x 6 with width 4.
std::array<double, 4> edges(const Rectangle& r) { return r.toArray(); }

}  // namespace

TEST(Rectangle, NegativeSizesMoveTheOriginAndCoverTheSameArea) {
  struct Case {
    double x, y, w, h;
    std::array<double, 4> expected;
  };
  const Case cases[] = {
      {10, 10, -4, -6, {6, 4, 4, 6}},
      {10, 10, 4, -6, {10, 4, 4, 6}},
      {0, 0, -0.5, 2, {-0.5, 0, 0.5, 2}},
      {1, 2, 3, 4, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.w << "," << c.h);
    EXPECT_EQ(edges(Rectangle(c.x, c.y, c.w, c.h)), c.expected);
    // viaSet starts from unrelated values, so set must overwrite every field, not only those that
    // a negative size moves.
    Rectangle viaSet(99, 99, 99, 99);
    EXPECT_EQ(edges(viaSet.set(c.x, c.y, c.w, c.h)), c.expected);
  }
  // After normalising to 6, 4, 4, 6, right is 6 + 4 = 10 and bottom is 4 + 6 = 10, which are the
  // original corner. The centres are 6 + 2 = 8 and 4 + 3 = 7.
  Rectangle r(10, 10, -4, -6);
  EXPECT_EQ(r.get_right(), 10);
  EXPECT_EQ(r.get_bottom(), 10);
  EXPECT_EQ(r.get_centerX(), 8);
  EXPECT_EQ(r.get_centerY(), 7);
}

TEST(Rectangle, SizeSettersNormaliseOneAxisAndGiveBackTheArgument) {
  Rectangle r(10, 20, 5, 5);
  // The setter returns its argument unchanged (-4), while the stored rectangle is normalised: x
  // moves from 10 to 6 and width becomes 4. The y axis is untouched.
  EXPECT_EQ(r.set_width(-4), -4);
  EXPECT_EQ(edges(r), (std::array<double, 4>{6, 20, 4, 5}));
  // Only the y axis moves this time: y 20 minus 5 gives 15, and x stays at the 6 from the previous
  // step.
  EXPECT_EQ(r.set_height(-5), -5);
  EXPECT_EQ(edges(r), (std::array<double, 4>{6, 15, 4, 5}));
}

TEST(Rectangle, SetZeroesOmittedArguments) {
  Rectangle r(1, 2, 3, 4);
  // Arguments left out become 0 rather than keeping the old 2, 3 and 4.
  EXPECT_EQ(edges(r.set(7)), (std::array<double, 4>{7, 0, 0, 0}));
}

TEST(Rectangle, ContainsTakesLeftAndTopEdgesButNotRightAndBottom) {
  const Rectangle r(0, 0, 10, 10);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double px, py;
    bool inside;
  };
  const Case cases[] = {
      {0, 0, true}, {9.99, 9.99, true}, {5, 5, true}, {10, 5, false},
      {5, 10, false}, {-0.01, 5, false}, {nan, 5, false}, {5, nan, false},
  };
  // Any comparison with NaN is false, so a NaN in either coordinate puts the point outside.
  for (const Case& c : cases) EXPECT_EQ(r.contains(c.px, c.py), c.inside) << c.px << "," << c.py;
}

TEST(Rectangle, IntersectsNeedsPositiveOverlap) {
  const Rectangle a(0, 0, 10, 10);
  struct Case {
    Rectangle other;
    bool overlaps;
  };
  const Case cases[] = {
      {Rectangle(10, 0, 5, 5), false},   // touching the right edge
      {Rectangle(0, 10, 5, 5), false},   // touching the bottom edge
      {Rectangle(10, 10, 5, 5), false},  // touching a corner
      {Rectangle(-5, -5, 5, 5), false},  // touching the top-left corner
      {Rectangle(9, 9, 5, 5), true},
      {Rectangle(2, 2, 0, 0), true},  // zero size strictly inside
      {Rectangle(-5, -5, 20, 20), true},
  };
  for (const Case& c : cases) {
    // Both argument orders are checked so the test is symmetric. Touching edges and corners count
    // as no overlap, but a zero-sized rectangle strictly inside does count.
    EXPECT_EQ(a.intersects(c.other), c.overlaps) << c.other.x << "," << c.other.y;
    EXPECT_EQ(c.other.intersects(a), c.overlaps) << c.other.x << "," << c.other.y;
  }
}

TEST(Rectangle, IntersectionIsTheOverlapOrAZeroSizedRectangle) {
  EXPECT_EQ(edges(Rectangle(0, 0, 10, 10).intersection(Rectangle(9, 9, 5, 5))), (std::array<double, 4>{9, 9, 1, 1}));
  // With no overlap, the expected result sits at the larger origin, 20, 20. Its size is zero
  // rather than the negative 5 - 20.
  EXPECT_EQ(edges(Rectangle(0, 0, 5, 5).intersection(Rectangle(20, 20, 5, 5))),
            (std::array<double, 4>{20, 20, 0, 0}));
  EXPECT_EQ(edges(Rectangle(0, 0, 10, 10).intersection(Rectangle(2, 3, 4, 5))), (std::array<double, 4>{2, 3, 4, 5}));

  Rectangle broken(0, 0, 10, 10);
  // A NaN x spreads into the result's x and width, but y comes only from finite values and is
  // still 1.
  broken.x = std::numeric_limits<double>::quiet_NaN();
  Rectangle overlap = broken.intersection(Rectangle(1, 1, 2, 2));
  EXPECT_TRUE(std::isnan(overlap.x));
  EXPECT_TRUE(std::isnan(overlap.get_width()));
  EXPECT_EQ(overlap.y, 1);
}

TEST(Rectangle, PositionAndSizeAreOneCachedPointEach) {
  Rectangle r(1, 2, 3, 4);
  orvane::Point& first = r.get_position();
  EXPECT_EQ(first, orvane::Point(1, 2));
  r.x = 50;
  orvane::Point& second = r.get_position();
  // Both calls return the same object, and its contents follow the field that changed in between.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first, orvane::Point(50, 2));

  first.x = -1;  // the point is the rectangle's scratch, not a handle to it
  // Writing to the cached point changes the copy only; the next get_position call overwrites it.
  EXPECT_EQ(r.x, 50);

  orvane::Point& size = r.get_size();
  EXPECT_EQ(size, orvane::Point(3, 4));
  r.set_width(8);
  // get_size also reuses one point, and it shows the new width on the next call.
  EXPECT_EQ(&r.get_size(), &size);
  EXPECT_EQ(size, orvane::Point(8, 4));
}

TEST(Rectangle, ToPlatformRectangleCarriesTheFourValues) {
  // The platform rectangle carries the normalised values: x 1.5 with width -3 becomes x -1.5 with
  // width 3.
  EXPECT_EQ(Rectangle(1.5, 2, -3, 4).toPlatformRectangle(), (orvane::platform::PlatformRectangle{-1.5, 2, 3, 4}));
}
