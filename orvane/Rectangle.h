#pragma once

#include <array>

#include "orvane/Point.h"
#include "orvane/platform/PlatformRectangle.h"

namespace orvane {

// An axis-aligned rectangle; y grows downward, so `top` is the smaller y.
// Width and height are never negative: a negative size moves the origin by it
// and flips its sign, covering the same area. A plain value: hold it by
// shared_ptr where several owners must see one rectangle change.
class Rectangle {
 public:
  double x = 0;
  double y = 0;

  Rectangle() = default;
  explicit Rectangle(double x, double y = 0, double width = 0, double height = 0) { set(x, y, width, height); }

  // An omitted argument becomes 0.
  Rectangle& set(double newX = 0, double newY = 0, double newWidth = 0, double newHeight = 0);

  double get_width() const { return width_; }
  double get_height() const { return height_; }
  // Both give back the value passed, not the normalised one.
  double set_width(double value);
  double set_height(double value);

  double get_left() const { return x; }
  double get_right() const { return x + width_; }
  double get_top() const { return y; }
  double get_bottom() const { return y + height_; }
  double get_centerX() const { return x + width_ * 0.5; }
  double get_centerY() const { return y + height_ * 0.5; }

  // One cached point each, refreshed on every call: a later call overwrites
  // what an earlier caller holds, and changing it does not move the rectangle.
  Point& get_position() { return position_.set(x, y); }
  Point& get_size() { return size_.set(width_, height_); }

  // Left and top edges inside, right and bottom edges outside.
  bool contains(double px, double py) const { return px >= x && py >= y && px < x + width_ && py < y + height_; }
  // Overlap with positive area: touching edges or corners do not count.
  bool intersects(const Rectangle& other) const;
  // The overlap; disjoint rectangles give a zero width or height at the larger
  // left and top.
  Rectangle intersection(const Rectangle& other) const;

  std::array<double, 4> toArray() const { return {x, y, width_, height_}; }
  platform::PlatformRectangle toPlatformRectangle() const { return {x, y, width_, height_}; }

 private:
  double width_ = 0;
  double height_ = 0;
  Point position_;
  Point size_;
};

}  // namespace orvane
