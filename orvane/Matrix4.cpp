/*
 * A column-major 4×4 transform. Its composing operations each build a small scale, translation,
 * rotation or shear matrix and pass it to multiply, which puts it in front of the current values.
 * invert computes the adjugate from cofactors and divides it by the determinant, and falls back to
 * the identity when that determinant is zero. apply maps a point through the matrix with w taken
 * as 1. The projection setters replace the whole matrix instead of composing.
 */
#include "orvane/Matrix4.h"

#include <cmath>
#include <numbers>

#include "orvane/Log.h"

namespace orvane {

constinit const Matrix4 Matrix4::identity{};

namespace {

using Values = Matrix4::Values;

// Zero everywhere except the main diagonal, which in the 4c + r layout sits at indices 0, 5, 10
// and 15. The last entry is 1, so w stays 1.
Values diagonal(double x, double y, double z) {
  Values r{};
  r[0] = x;
  r[5] = y;
  r[10] = z;
  r[15] = 1;
  return r;
}

}  // namespace

Matrix4& Matrix4::reset() {
  values = identity.values;
  return *this;
}

Matrix4& Matrix4::set(std::span<const double> source) {
  for (std::size_t i = 0; i < 16; ++i) values[i] = i < source.size() ? source[i] : 0.0;
  return *this;
}

Matrix4& Matrix4::multiply(std::span<const double, 16> other) {
  // The product is finished before anything is written, so `other` may be
  // this matrix's own values.
  Values product;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      // Entry (r, c) of the product is row r of other (indices r, 4 + r, 8 + r and 12 + r) times
      // column c of values (the four consecutive entries from 4c).
      product[4 * c + r] = other[r] * values[4 * c] + other[4 + r] * values[4 * c + 1] +
                           other[8 + r] * values[4 * c + 2] + other[12 + r] * values[4 * c + 3];
    }
  }
  values = product;
  return *this;
}

Matrix4& Matrix4::translate(double x, double y, double z) {
  Values r = diagonal(1, 1, 1);
  // The identity with the translation column at 12..14, composed like any other operation.
  // setPosition, by contrast, writes the translation.
  r[12] = x;
  r[13] = y;
  r[14] = z;
  return multiply(r);
}

Matrix4& Matrix4::setPosition(double x, double y, double z) {
  // Overwrites only the translation. Any scale or rotation already present is kept, and the old
  // offset is lost.
  values[12] = x;
  values[13] = y;
  values[14] = z;
  return *this;
}

Matrix4& Matrix4::scale(double x, double y, double z) { return multiply(diagonal(x, y, z)); }

Matrix4& Matrix4::scale2D(double s) { return multiply(diagonal(s, s, s)); }

Matrix4& Matrix4::rotate(double angle, Vector3& axis) {
  axis.normalize();
  double x = axis.x, y = axis.y, z = axis.z;
  double c = std::cos(angle);
  double s = std::sin(angle);
  double t = 1 - c;
  Values r{};
  // An axis-angle rotation with t = 1 − c. For the axis (0, 0, 1) it reduces to r[0] = c, r[1] =
  // −s, r[4] = s, r[5] = c and r[10] = 1, the same matrix as rotate2D without reverse.
  r[0] = t * x * x + c;
  r[1] = t * x * y - s * z;
  r[2] = t * x * z + s * y;
  r[4] = t * x * y + s * z;
  r[5] = t * y * y + c;
  r[6] = t * y * z - s * x;
  r[8] = t * x * z - s * y;
  r[9] = t * y * z + s * x;
  r[10] = t * z * z + c;
  r[15] = 1;
  return multiply(r);
}

Matrix4& Matrix4::rotate2D(double angle, bool reverse) {
  double c = std::cos(angle);
  double s = std::sin(angle);
  // reverse flips the sign of both sine terms, which gives the same matrix as rotate2D(−angle).
  double e = reverse ? -1 : 1;
  Values r{};
  r[0] = c;
  r[1] = -e * s;
  r[4] = e * s;
  r[5] = c;
  r[10] = 1;
  r[15] = 1;
  return multiply(r);
}

Matrix4& Matrix4::shear(double xy, double xz, double yx, double yz, double zx, double zy) {
  Values r = diagonal(1, 1, 1);
  r[4] = xy;
  r[8] = xz;
  r[1] = yx;
  r[9] = yz;
  r[2] = zx;
  r[6] = zy;
  return multiply(r);
}

Matrix4& Matrix4::shear2D(double x, double y) {
  Values r = diagonal(1, 1, 1);
  // Row 0, column 1 adds x times the y coordinate to x; row 1, column 0 adds y times the x
  // coordinate to y. For example, shear2D(0.5, 0) maps (0, 2) to (1, 2).
  r[4] = x;
  r[1] = y;
  return multiply(r);
}

Matrix4& Matrix4::invert() {
  const Values& m = values;
  Values inv;
  // inv collects the cofactors in transposed order (the adjugate), all computed from the unchanged
  // values. values is replaced only at the end because m refers to it.
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

  // The determinant by expansion along column 0: m[0..3] are that column, and inv[0], inv[4],
  // inv[8] and inv[12] are their cofactors.
  double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // Only an exact zero is caught. A nearly singular matrix is still inverted, with very large
  // entries.
  if (det == 0) {
    ORVANE_LOG("Warning! Matrix can not be inverted.");
    return set(identity.values);
  }
  double scaleBy = 1 / det;
  for (double& v : inv) v *= scaleBy;
  values = inv;
  return *this;
}

Matrix4 Matrix4::inverse() const {
  Matrix4 copy(values);
  copy.invert();
  return copy;
}

Vector3& Matrix4::apply(Vector3& vector) const {
  // All three coordinates are read first because vector.x is overwritten before y and z are
  // computed. w is taken as 1, so entries 12..14 add the translation and row 3 is never read.
  double x = vector.x, y = vector.y, z = vector.z;
  vector.x = values[0] * x + values[4] * y + values[8] * z + values[12];
  vector.y = values[1] * x + values[5] * y + values[9] * z + values[13];
  vector.z = values[2] * x + values[6] * y + values[10] * z + values[14];
  return vector;
}

Vector3 Matrix4::applyCopy(const Vector3& vector) const {
  Vector3 result = vector;
  apply(result);
  return result;
}

Matrix4& Matrix4::setOrthographicMatrix(double size, double aspect, double zNear, double zFar) {
  Values r{};
  // With the defaults (size 400, aspect 1), x = 200 maps to 1 and y = 200 maps to −1. The z terms
  // send zNear to −1 and zFar to 1: at z = zNear, (2·zNear − zFar − zNear)/(zFar − zNear) = −1.
  r[0] = 2 / (aspect * size);
  r[5] = -2 / size;
  r[10] = 2 / (zFar - zNear);
  r[14] = -(zFar + zNear) / (zFar - zNear);
  r[15] = 1;
  return set(r);
}

Matrix4& Matrix4::setPerspectiveMatrix(double fovAngle, double aspect, double zNear, double zFar) {
  // fovAngle·π/360 is half the angle in radians, so f is the cotangent of the half angle: 90
  // degrees gives tan(π/4) = 1, so f = 1.
  double f = 1 / std::tan(fovAngle * std::numbers::pi / 360);
  Values r{};
  r[0] = f / aspect;
  r[5] = -f;
  r[10] = (zFar + zNear) / (zNear - zFar);
  // Row 3 sends −z into w. apply never reads row 3, so only a consumer that uses w sees the
  // perspective.
  r[11] = -1;
  r[14] = 2 * zNear * zFar / (zNear - zFar);
  r[15] = 0;
  return set(r);
}

}  // namespace orvane
