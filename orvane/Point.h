#pragma once

namespace orvane {

// A 2D point or size. A plain value: hold it by shared_ptr where several
// owners must see one point change.
class Point {
 public:
  double x = 0;
  double y = 0;

  constexpr Point() = default;
  constexpr explicit Point(double x, double y = 0) : x(x), y(y) {}

  // An omitted coordinate becomes 0.
  Point& set(double newX = 0, double newY = 0) {
    x = newX;
    y = newY;
    return *this;
  }
  Point& add(const Point& other) {
    x += other.x;
    y += other.y;
    return *this;
  }

  friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace orvane
