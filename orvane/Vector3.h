#pragma once

namespace orvane {

// A point or direction in 3D. A plain value: copy it to keep it apart, hold it
// by shared_ptr where several owners must see one vector change.
class Vector3 {
 public:
  double x = 0;
  double y = 0;
  double z = 0;

  constexpr Vector3() = default;
  constexpr explicit Vector3(double x, double y = 0, double z = 0) : x(x), y(y), z(z) {}

  // An omitted coordinate becomes 0; it does not keep its old value.
  Vector3& set(double newX = 0, double newY = 0, double newZ = 0) {
    x = newX;
    y = newY;
    z = newZ;
    return *this;
  }
  double length() const;
  // A zero-length vector becomes not-a-number.
  Vector3& normalize();
  Vector3& subtract(const Vector3& other) {
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
  }
  Vector3 clone() const { return *this; }

  // a × b. Every input is read before anything is written, so `result` may be
  // `a` or `b`.
  static Vector3& cross(const Vector3& a, const Vector3& b, Vector3& result);
  static Vector3 cross(const Vector3& a, const Vector3& b) {
    Vector3 result;
    return cross(a, b, result);
  }

  friend bool operator==(const Vector3&, const Vector3&) = default;
};

}  // namespace orvane
