/*
 * Scalar helpers, point-in-triangle and point-in-quad tests built on the signs of cross products,
 * and a rectangle test that transforms the rectangle's four corners by a matrix and then runs the
 * quad test on their x and y.
 */
#include "orvane/Mathz.h"

#include <array>
#include <cmath>
#include <limits>

#include "orvane/Vector3.h"

namespace orvane {

double Mathz::clamp(double min, double max, double value) {
  // Larger-of and smaller-of in the way of a not-a-number operand: it wins.
  auto smaller = [](double a, double b) {
    return std::isnan(a) || std::isnan(b) ? std::numeric_limits<double>::quiet_NaN() : (a < b ? a : b);
  };
  auto larger = [](double a, double b) {
    return std::isnan(a) || std::isnan(b) ? std::numeric_limits<double>::quiet_NaN() : (a > b ? a : b);
  };
  // Limits value to max first and then raises it to min, so min wins when min > max: clamp(5, 1,
  // 3) gives smaller(1, 3) = 1, then larger(5, 1) = 5.
  return larger(min, smaller(max, value));
}

double Mathz::modulus(double a, double b) {
  double r = std::fmod(a, b);
  return r < 0 ? r + b : r;
}

double Mathz::distance(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

double Mathz::interpolateSmootherstep(double t) {
  if (t > 1) t = 1;
  if (t < 0) return 0;
  // The polynomial in Horner form; t = 0.5 gives ((3 − 15)·0.5 + 10)·0.125 = 4·0.125 = 0.5.
  return ((t * 6 - 15) * t + 10) * (t * t * t);
}

bool Mathz::pointInTriangle(const Point& p, const Point& a, const Point& b, const Point& c, bool inclusive) {
  // Each d is the cross product of one edge with the vector from that edge's start to p, and its
  // sign gives p's side of that edge. For a = (0,0), b = (1,0), c = (0,1) and p = (0.25,0.25) the
  // values are 0.25, 0.5 and 0.25, so p is inside.
  double d1 = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
  double d2 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
  double d3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
  // Every comparison with not-a-number is false, which would read as "all on
  // one side"; a broken point is outside instead.
  if (std::isnan(d1) || std::isnan(d2) || std::isnan(d3)) return false;
  bool s1, s2, s3;
  if (inclusive) {
    s1 = d1 >= 0;
    s2 = d2 >= 0;
    s3 = d3 >= 0;
  } else {
    s1 = d1 > 0;
    s2 = d2 > 0;
    s3 = d3 > 0;
  }
  return s1 == s2 && s2 == s3;
}

bool Mathz::pointInQuad(const Point& p, const Point& a, const Point& b, const Point& c, const Point& d) {
  // The first half is tested inclusively. With a winding that gives positive products, a point on
  // the diagonal b–d is taken by it, although the strict test of the second half rejects the zero
  // product on that edge.
  return pointInTriangle(p, a, b, d, true) || pointInTriangle(p, b, c, d, false);
}

bool Mathz::pointInTransformedRectangle(const Point& point, const Rectangle& rectangle, const Matrix4& matrix) {
  double x = rectangle.x, y = rectangle.y, w = rectangle.get_width(), h = rectangle.get_height();
  // The corners are listed around the rectangle, the order pointInQuad needs. Only x and y of each
  // transformed corner are kept.
  std::array<Vector3, 4> corners{Vector3(x, y), Vector3(x + w, y), Vector3(x + w, y + h), Vector3(x, y + h)};
  std::array<Point, 4> flat;
  for (std::size_t i = 0; i < 4; ++i) {
    matrix.apply(corners[i]);
    flat[i] = Point(corners[i].x, corners[i].y);
  }
  return pointInQuad(point, flat[0], flat[1], flat[2], flat[3]);
}

}  // namespace orvane
