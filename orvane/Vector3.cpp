/*
 * Computes a vector's length and scales the vector to unit length by dividing each coordinate by
 * that length. It forms the cross product from components copied into locals first.
 */
#include "orvane/Vector3.h"

#include <cmath>

namespace orvane {

double Vector3::length() const { return std::sqrt(x * x + y * y + z * z); }

Vector3& Vector3::normalize() {
  double l = length();
  x /= l;
  y /= l;
  z /= l;
  return *this;
}

Vector3& Vector3::cross(const Vector3& a, const Vector3& b, Vector3& result) {
  double ax = a.x, ay = a.y, az = a.z;
  double bx = b.x, by = b.y, bz = b.z;
  result.x = ay * bz - az * by;
  result.y = az * bx - ax * bz;
  result.z = ax * by - ay * bx;
  return result;
}

}  // namespace orvane
