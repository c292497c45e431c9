/*
 * Exercises the static Mathz helpers one group at a time: scalar functions, modulus, the
 * smootherstep curve, point-in-shape tests for triangles, quads and matrix-transformed rectangles,
 * and the vector helpers that append, insert, splice and repeat. Most groups are table-driven, and
 * each failure prints its case. The cases pin down edge behaviour such as NaN input, a zero
 * divisor, winding order, out-of-range indices and arguments that alias their target.
 */
#include "orvane/Mathz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using orvane::Mathz;
using orvane::Point;

namespace {
// A quiet NaN goes to clamp, sign, modulus and the point tests to show how each treats a value
// that fails every comparison.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(Mathz, ScalarHelpers) {
  // The largest signed 32-bit value.
  EXPECT_EQ(Mathz::MAX_INT, 0x7FFFFFFF);

  EXPECT_EQ(Mathz::clamp(0, 10, 15), 10);
  EXPECT_EQ(Mathz::clamp(0, 10, -5), 0);
  EXPECT_EQ(Mathz::clamp(0, 10, 4.5), 4.5);
  // When the lower bound is above the upper one, the lower bound is returned: 5 for bounds 5 and
  // 1.
  EXPECT_EQ(Mathz::clamp(5, 1, 3), 5);
  // NaN passes through clamp unchanged instead of being pulled to a bound.
  EXPECT_TRUE(std::isnan(Mathz::clamp(0, 10, kNaN)));

  // Zero of either sign counts as positive, while NaN gets -1.
  EXPECT_EQ(Mathz::sign(0.0), 1);
  EXPECT_EQ(Mathz::sign(-0.0), 1);
  EXPECT_EQ(Mathz::sign(3), 1);
  EXPECT_EQ(Mathz::sign(-0.001), -1);
  EXPECT_EQ(Mathz::sign(kNaN), -1);

  // The length of the vector (3, -4): sqrt(9 + 16) = 5.
  EXPECT_EQ(Mathz::distance(3, -4), 5);
}

TEST(Mathz, ModulusCorrectsNegativeRemaindersByAddingTheDivisorOnce) {
  struct Case {
    double a, b, expected;
  };
  // Traced for -9 mod 8, the remainder -1 is negative, so 8 is added once to give 7. For -1 mod
  // -3, the remainder -1 gets -3 added, giving -4.
  const Case cases[] = {
      {-1, 3, 2}, {7.5, 2, 1.5}, {-1, -3, -4}, {8, 8, 0}, {-8, 8, 0}, {-9, 8, 7}, {-0.25, 8, 7.75},
  };
  for (const Case& c : cases) EXPECT_EQ(Mathz::modulus(c.a, c.b), c.expected) << c.a << " mod " << c.b;
  // A zero divisor gives NaN rather than an error.
  EXPECT_TRUE(std::isnan(Mathz::modulus(5, 0)));
}

TEST(Mathz, SmootherstepIsLimitedToZeroAndOne) {
  EXPECT_EQ(Mathz::interpolateSmootherstep(0.5), 0.5);
  EXPECT_EQ(Mathz::interpolateSmootherstep(0), 0);
  EXPECT_EQ(Mathz::interpolateSmootherstep(1), 1);
  // Inputs outside 0..1 are clamped first, so the polynomial's values past its ends never show.
  EXPECT_EQ(Mathz::interpolateSmootherstep(-3), 0);
  EXPECT_EQ(Mathz::interpolateSmootherstep(7), 1);
  // Between the ends the value is 6t^5 - 15t^4 + 10t^3, which is about 0.1035 at 0.25.
  EXPECT_DOUBLE_EQ(Mathz::interpolateSmootherstep(0.25), 6 * std::pow(0.25, 5) - 15 * std::pow(0.25, 4) +
                                                             10 * std::pow(0.25, 3));
}

TEST(Mathz, PointOnATriangleEdgeDependsOnWindingAndInclusiveness) {
  const Point a(0, 0), b(0, 10), c(10, 0);
  // (5, 0) lies exactly on edge c-a, so its cross product there is zero and the flag alone decides
  // whether it counts.
  const Point onEdge(5, 0);
  // This winding gives negative products inside.
  EXPECT_TRUE(Mathz::pointInTriangle(onEdge, a, b, c, false));
  EXPECT_FALSE(Mathz::pointInTriangle(onEdge, a, b, c, true));
  // Swapping b and c flips the sign of all three products, which flips the flag value that admits
  // the edge point.
  EXPECT_FALSE(Mathz::pointInTriangle(onEdge, a, c, b, false));
  EXPECT_TRUE(Mathz::pointInTriangle(onEdge, a, c, b, true));

  // The default flag behaves as false here: (2, 2) is inside for winding a, b, c.
  EXPECT_TRUE(Mathz::pointInTriangle(Point(2, 2), a, b, c));
  EXPECT_TRUE(Mathz::pointInTriangle(Point(2, 2), a, c, b, true));
  EXPECT_FALSE(Mathz::pointInTriangle(Point(8, 8), a, b, c));
  // A point with a NaN coordinate is outside under either flag.
  EXPECT_FALSE(Mathz::pointInTriangle(Point(kNaN, 2), a, b, c));
  EXPECT_FALSE(Mathz::pointInTriangle(Point(kNaN, 2), a, b, c, true));
}

TEST(Mathz, PointInQuadKeepsTwoEdgesAndDropsTheOtherTwo) {
  const Point a(0, 0), b(10, 0), c(10, 10), d(0, 10);
  struct Case {
    Point p;
    bool inside;
  };
  // Points on edges a-b and d-a count as inside, and points only on b-c or c-d do not. Of the four
  // corners, only c is outside.
  const Case cases[] = {
      {Point(2, 2), true},   {Point(8, 8), true},    {Point(5, 5), true},    {Point(0, 5), true},
      {Point(5, 0), true},   {Point(0, 0), true},    {Point(10, 0), true},   {Point(0, 10), true},
      {Point(10, 5), false}, {Point(5, 10), false},  {Point(10, 10), false}, {Point(-1, 5), false},
      {Point(11, 5), false}, {Point(5, -0.1), false},
  };
  for (const Case& k : cases) EXPECT_EQ(Mathz::pointInQuad(k.p, a, b, c, d), k.inside) << k.p.x << "," << k.p.y;
}

TEST(Mathz, PointInTransformedRectangleFollowsTheMatrix) {
  const orvane::Rectangle r(0, 0, 10, 10);
  orvane::Matrix4 m;
  EXPECT_TRUE(Mathz::pointInTransformedRectangle(Point(5, 5), r, m));
  EXPECT_FALSE(Mathz::pointInTransformedRectangle(Point(15, 5), r, m));

  // Operands apply after the existing transform, so a point maps to (p + (100, 50)) * 2. Corner
  // (0, 0) goes to (200, 100) and (10, 10) goes to (220, 120).
  m.translate(100, 50).scale2D(2);  // the rectangle now covers (200, 100)..(220, 120)
  EXPECT_FALSE(Mathz::pointInTransformedRectangle(Point(5, 5), r, m));
  EXPECT_TRUE(Mathz::pointInTransformedRectangle(Point(215, 119), r, m));
  EXPECT_FALSE(Mathz::pointInTransformedRectangle(Point(221, 110), r, m));

  orvane::Matrix4 turned;
  // A positive angle turns (1, 0) toward (0, -1), so the corners land near (0, 0), (7.07, -7.07),
  // (14.14, 0) and (7.07, 7.07). That puts (7, 0) inside and (1, 5) outside.
  turned.rotate2D(std::numbers::pi / 4);  // a diamond around the origin
  EXPECT_TRUE(Mathz::pointInTransformedRectangle(Point(7, 0), r, turned));
  EXPECT_FALSE(Mathz::pointInTransformedRectangle(Point(1, 5), r, turned));
}

TEST(Mathz, ArrayInsertionHelpers) {
  using Strings = std::vector<std::string>;
  Strings t{"a", "b"};
  // pushAll returns the vector it appended to, so calls can chain.
  EXPECT_EQ(&Mathz::pushAll(t, Strings{"c", "d"}), &t);
  EXPECT_EQ(t, (Strings{"a", "b", "c", "d"}));
  // Appending a vector to itself doubles it exactly once.
  Mathz::pushAll(t, t);
  EXPECT_EQ(t, (Strings{"a", "b", "c", "d", "a", "b", "c", "d"}));

  Strings u{"a", "b"};
  EXPECT_EQ(Mathz::insertAll(u, 1, Strings{"x", "y"}), (Strings{"a", "x", "y", "b"}));
  Strings end{"a"};
  // An index past the end appends the items.
  EXPECT_EQ(Mathz::insertAll(end, 5, Strings{"x", "y"}), (Strings{"a", "x", "y"}));
  Strings self{"a", "b"};
  // Inserting a vector into itself inserts a copy of its original contents.
  EXPECT_EQ(Mathz::insertAll(self, 1, self), (Strings{"a", "a", "b", "b"}));
}

TEST(Mathz, SpliceInsertReplacesARange) {
  using Strings = std::vector<std::string>;
  struct Case {
    std::int32_t index, count;
    Strings items, expected;
  };
  // Each case starts from a, b, c, d and replaces count elements from index with the items. An
  // index past the end pads the gap with default-constructed elements: index 6 leaves empty
  // strings at 4 and 5.
  const Case cases[] = {
      {1, 2, {"x", "y"}, {"a", "x", "y", "d"}},          // same size: written over
      {1, 1, {"x", "y"}, {"a", "x", "y", "c", "d"}},     // grows
      {1, 3, {"x"}, {"a", "x"}},                         // shrinks
      {3, 2, {"x", "y"}, {"a", "b", "c", "x", "y"}},     // same size past the end extends
      {6, 1, {"x"}, {"a", "b", "c", "d", "", "", "x"}},  // a gap is filled with empty elements
      {2, 0, {}, {"a", "b", "c", "d"}},
      {2, 9, {"x", "y"}, {"a", "b", "x", "y"}},  // the count stops at the end
  };
  for (const Case& c : cases) {
    Strings t{"a", "b", "c", "d"};
    EXPECT_EQ(Mathz::spliceInsert(t, c.index, c.count, c.items), c.expected) << c.index << "," << c.count;
  }
}

TEST(Mathz, RepeatArrayInPlaceOrAsACopy) {
  std::vector<int> a{1, 2};
  // Works in place: the vector itself is returned, now holding its contents three times.
  EXPECT_EQ(&Mathz::repeatArray(a, 3), &a);
  EXPECT_EQ(a, (std::vector<int>{1, 2, 1, 2, 1, 2}));
  std::vector<int> once{1, 2};
  // With no count the contents appear once, unchanged.
  EXPECT_EQ(Mathz::repeatArray(once), (std::vector<int>{1, 2}));
  std::vector<int> gone{1, 2};
  EXPECT_TRUE(Mathz::repeatArray(gone, 0).empty());
  std::vector<int> negative{1, 2};
  // A count of zero or below empties the vector.
  EXPECT_TRUE(Mathz::repeatArray(negative, -2).empty());

  const std::vector<int> given{1, 2};
  EXPECT_EQ(Mathz::repeatArrayCopy(given, 2), (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(given, (std::vector<int>{1, 2}));
  EXPECT_TRUE(Mathz::repeatArrayCopy(given, 0).empty());
  EXPECT_TRUE(Mathz::repeatArrayCopy(std::vector<int>{}, 4).empty());

  std::vector<double> clip{0, 360, 900, -360};
  // Four angles repeated six times give 24 entries, and the last original one ends up at index 23.
  EXPECT_EQ(Mathz::repeatArray(clip, 6).size(), 24u);
  EXPECT_EQ(clip[23], -360);
}
