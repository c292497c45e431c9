/*
 * Implements the rectangle's setters, which keep width and height non-negative by moving the
 * origin, and its overlap tests. `set`, `set_width` and `set_height` each fold a negative size
 * into the origin, so `intersects` and `intersection` can take right and bottom as x + width and y
 * + height without sorting edges.
 */
#include "orvane/Rectangle.h"

#include <cmath>
#include <limits>

namespace orvane {
namespace {

// Larger-of and smaller-of that let a not-a-number operand through, so a
// broken rectangle gives a visibly broken overlap instead of a plausible one.
double largerOf(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  return a > b ? a : b;
}
double smallerOf(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  return a < b ? a : b;
}

}  // namespace

Rectangle& Rectangle::set(double newX, double newY, double newWidth, double newHeight) {
  x = newX;
  y = newY;
  width_ = newWidth;
  height_ = newHeight;
  // Example: set(10, 0, -4, 2) leaves x at 6 and width at 4, the same span from 6 to 10.
  if (width_ < 0) {
    x += width_;
    width_ = -width_;
  }
  if (height_ < 0) {
    y += height_;
    height_ = -height_;
  }
  return *this;
}

double Rectangle::set_width(double value) {
  width_ = value;
  if (width_ < 0) {
    x += width_;
    width_ = -width_;
  }
  // Returns the argument, so set_width(-4) gives -4 while get_width() then gives 4.
  return value;
}

double Rectangle::set_height(double value) {
  height_ = value;
  if (height_ < 0) {
    y += height_;
    height_ = -height_;
  }
  return value;
}

bool Rectangle::intersects(const Rectangle& other) const {
  // Strict comparisons: a rectangle ending at x 10 and one starting at 10 share only an edge, so
  // this returns false.
  if (x >= other.x + other.width_) return false;
  if (other.x >= x + width_) return false;
  if (other.y >= y + height_) return false;
  if (y >= other.y + other.height_) return false;
  return true;
}

Rectangle Rectangle::intersection(const Rectangle& other) const {
  double left = largerOf(x, other.x);
  double right = smallerOf(x + width_, other.x + other.width_);
  double top = largerOf(y, other.y);
  double bottom = smallerOf(y + height_, other.y + other.height_);
  double w = right - left;
  double h = bottom - top;
  // Example: (0, 0, 4, 4) and (6, 1, 2, 2) give left 6 and right 4, so w is -2 and is clamped to
  // 0.
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  return Rectangle(left, top, w, h);
}

}  // namespace orvane
