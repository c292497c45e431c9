#pragma once

#include <array>
#include <initializer_list>
#include <span>

#include "orvane/Vector3.h"

namespace orvane {

// A 4×4 transform in column-major order (row r, column c at index 4c + r; the
// translation at 12, 13 and 14), the layout of GL's matrix uniforms. Points
// are column vectors (x, y, z, 1); nothing divides by w.
//
// Composing operations multiply their operand in front of the matrix, so each
// applies after what is already there: translate(10, 0, 0) then scale2D(2)
// maps p to 2·(p + (10, 0, 0)). They all return the matrix for chaining.
//
// `values` keeps its address for the matrix's life and every operation
// overwrites it in place, so a shader uniform may hold `values.data()` and see
// each change.
class Matrix4 {
 public:
  using Values = std::array<double, 16>;

  // Never changed; `reset` and the failure of `invert` copy from it.
  static const Matrix4 identity;

  Values values{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  constexpr Matrix4() = default;
  // Copies the array (see `set`).
  explicit Matrix4(std::span<const double> source) { set(source); }
  Matrix4(std::initializer_list<double> source) { set(source); }

  Matrix4& reset();
  // Copies element i for i = 0..15; missing elements become 0, extra ones are
  // ignored.
  Matrix4& set(std::span<const double> source);
  Matrix4& set(std::initializer_list<double> source) { return set(std::span<const double>(source.begin(), source.size())); }

  // values = other × values: `other` applies after this transform.
  Matrix4& multiply(std::span<const double, 16> other);
  Matrix4& multiply(const Matrix4& other) { return multiply(other.values); }

  Matrix4& translate(double x = 0, double y = 0, double z = 0);
  // Writes the translation directly; note the defaults are 1, not 0.
  Matrix4& setPosition(double x = 1, double y = 1, double z = 1);
  Matrix4& scale(double x = 1, double y = 1, double z = 1);
  // Scales z as well.
  Matrix4& scale2D(double s = 1);
  // Normalises `axis` in place (the caller's vector changes); a zero axis
  // fills the matrix with not-a-number.
  Matrix4& rotate(double angle, Vector3& axis);
  // With `reverse` false, (1, 0) goes to (cos a, −sin a) and (0, 1) to
  // (sin a, cos a).
  Matrix4& rotate2D(double angle, bool reverse = false);
  // Factor ab adds ab times coordinate b to coordinate a.
  Matrix4& shear(double xy = 0, double xz = 0, double yx = 0, double yz = 0, double zx = 0, double zy = 0);
  Matrix4& shear2D(double x = 0, double y = 0);

  // A singular matrix (determinant exactly 0) is logged and becomes the
  // identity.
  Matrix4& invert();
  // An inverted copy; this matrix is unchanged.
  Matrix4 inverse() const;

  // Transforms the point in place and returns the same vector.
  Vector3& apply(Vector3& vector) const;
  // The transformed point as a new vector; the argument is left alone.
  Vector3 applyCopy(const Vector3& vector) const;

  double getX() const { return values[12]; }
  double getY() const { return values[13]; }
  double getZ() const { return values[14]; }

  // Both replace the whole matrix and negate y. The orthographic volume is
  // centred on the origin, `size` high and aspect × size wide.
  Matrix4& setOrthographicMatrix(double size = 400, double aspect = 1, double zNear = 0.1, double zFar = 1000);
  // `fovAngle` is the full vertical angle in degrees.
  Matrix4& setPerspectiveMatrix(double fovAngle = 45, double aspect = 1, double zNear = 0.1, double zFar = 1000);
};

}  // namespace orvane
