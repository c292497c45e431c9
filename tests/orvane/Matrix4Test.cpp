/*
 * Exercises Matrix4, a 4-by-4 transform stored as 16 doubles with its translation at indices 12 to
 * 14. The tests build matrices with chained operations, each of which returns the matrix and
 * composes after the existing transform. They check the results by applying them to Vector3
 * points, comparing with hand-worked values, or multiplying by the inverse. Singular inversion is
 * checked through LogCapture, and the projection setters are shown to replace whatever transform
 * came before.
 */
#include "orvane/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "orvane/Log.h"

using orvane::Matrix4;
using orvane::Vector3;

namespace {

// The identity as 16 values, with its diagonal at indices 0, 5, 10 and 15.
const Matrix4::Values kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Compares all 16 entries within a tolerance and names the index of any that differs, since
// rotations and inverses do not land exactly on hand-written values.
void expectNear(const Matrix4::Values& actual, const Matrix4::Values& expected, double tolerance = 1e-12) {
  for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "index " << i;
}

void expectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-12);
  EXPECT_NEAR(actual.y, expected.y, 1e-12);
  EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

}  // namespace

TEST(Matrix4, StartsAndResetsAsTheIdentity) {
  Matrix4 m;
  EXPECT_EQ(m.values, kIdentity);
  EXPECT_EQ(Matrix4::identity.values, kIdentity);
  m.translate(1, 2, 3).scale(4);
  // reset returns the matrix itself, so its values can be read in the same expression.
  EXPECT_EQ(m.reset().values, kIdentity);
  EXPECT_EQ(m.getX(), 0);
  EXPECT_EQ(m.getY(), 0);
  EXPECT_EQ(m.getZ(), 0);
}

TEST(Matrix4, ConstructionAndSetCopyTheArray) {
  std::vector<double> source(16);
  for (int i = 0; i < 16; ++i) source[static_cast<std::size_t>(i)] = i + 1;
  // The constructor copies the vector, so later changes to source leave the matrix alone.
  Matrix4 m(source);
  source[0] = 99;
  EXPECT_EQ(m.values[0], 1);
  EXPECT_EQ(m.values[15], 16);

  // A shorter list fills the first entries and zeroes the rest, wiping the 1 to 16 set before.
  m.set({5, 6, 7, 8});
  EXPECT_EQ(m.values, (Matrix4::Values{5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  std::vector<double> longer(20, 2.0);
  // A longer list supplies only its first 16 values.
  m.set(longer);
  for (double v : m.values) EXPECT_EQ(v, 2.0);
}

TEST(Matrix4, ValuesKeepTheirAddressThroughEveryOperation) {
  Matrix4 m;
  const double* held = m.values.data();
  Vector3 axis(0, 0, 1);
  // Every operation, inversion and projection rewrites the values in the same storage, so a
  // pointer taken to them stays valid.
  m.translate(1, 2).scale(2).rotate(0.3, axis).rotate2D(0.2).shear2D(0.1).invert();
  m.setOrthographicMatrix().setPerspectiveMatrix().reset();
  EXPECT_EQ(m.values.data(), held);
}

TEST(Matrix4, EachOperandAppliesAfterTheExistingTransform) {
  struct Case {
    const char* name;
    void (*build)(Matrix4&);
    Vector3 in;
    Vector3 out;
  };
  // Order matters: translate then scale2D maps x = 1 to (1 + 10) * 2 = 22, while scale2D then
  // translate gives 1 * 2 + 10 = 12.
  const Case cases[] = {
      {"translate", [](Matrix4& m) { m.translate(10, 20, 30); }, Vector3(1, 1, 1), Vector3(11, 21, 31)},
      {"scale2D then translate", [](Matrix4& m) { m.scale2D(2).translate(10, 0, 0); }, Vector3(1, 0, 0),
       Vector3(12, 0, 0)},
      {"translate then scale2D", [](Matrix4& m) { m.translate(10, 0, 0).scale2D(2); }, Vector3(1, 0, 0),
       Vector3(22, 0, 0)},
      {"scale2D scales z", [](Matrix4& m) { m.scale2D(3); }, Vector3(1, 2, 3), Vector3(3, 6, 9)},
      {"scale", [](Matrix4& m) { m.scale(2, 3, 4); }, Vector3(1, 1, 1), Vector3(2, 3, 4)},
      {"rotate2D", [](Matrix4& m) { m.rotate2D(std::numbers::pi / 2); }, Vector3(1, 0, 0), Vector3(0, -1, 0)},
      {"rotate2D y axis", [](Matrix4& m) { m.rotate2D(std::numbers::pi / 2); }, Vector3(0, 1, 0), Vector3(1, 0, 0)},
      {"rotate2D reverse", [](Matrix4& m) { m.rotate2D(std::numbers::pi / 2, true); }, Vector3(1, 0, 0),
       Vector3(0, 1, 0)},
      {"shear2D", [](Matrix4& m) { m.shear2D(2, 3); }, Vector3(1, 1, 0), Vector3(3, 4, 0)},
      {"shear", [](Matrix4& m) { m.shear(1, 2, 3, 4, 5, 6); }, Vector3(1, 10, 100),
       Vector3(1 + 10 + 200, 10 + 3 + 400, 100 + 5 + 60)},
      {"translate then rotate2D", [](Matrix4& m) { m.translate(1, 0, 0).rotate2D(std::numbers::pi / 2); },
       Vector3(0, 0, 0), Vector3(0, -1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix4 m;
    c.build(m);
    Vector3 v = c.in;
    // apply changes the vector in place and returns it.
    EXPECT_EQ(&m.apply(v), &v);
    expectNear(v, c.out);
  }
}

TEST(Matrix4, SetPositionWritesTheTranslationDirectlyWithDefaultsOfOne) {
  Matrix4 m;
  // With no arguments, setPosition writes 1 into indices 12 to 14, replacing the translation
  // rather than adding to it. The scale on the diagonal stays.
  m.scale(2, 2, 2).setPosition();
  EXPECT_EQ(m.values, (Matrix4::Values{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1}));
  m.setPosition(5, 6, 7);
  EXPECT_EQ(m.getX(), 5);
  EXPECT_EQ(m.getY(), 6);
  EXPECT_EQ(m.getZ(), 7);
}

TEST(Matrix4, RotateNormalisesTheCallersAxisAndMatchesRotate2DAboutZ) {
  Vector3 axis(0, 0, 2);
  Matrix4 general;
  general.rotate(0.7, axis);
  // The caller's axis is divided by its length in place.
  EXPECT_EQ(axis, Vector3(0, 0, 1));
  Matrix4 flat;
  flat.rotate2D(0.7);
  expectNear(general.values, flat.values);

  Vector3 yAxis(0, 1, 0);
  Matrix4 aboutY;
  aboutY.rotate(std::numbers::pi / 2, yAxis);
  // Like rotate2D, a positive angle turns the way of the transposed textbook
  // rotation: x goes to +z.
  Vector3 p(1, 0, 0);
  expectNear(aboutY.apply(p), Vector3(0, 0, 1));

  Vector3 zeroAxis;
  Matrix4 broken;
  // A zero axis has length zero, so normalising it yields NaN entries instead of an error or a
  // fallback.
  broken.rotate(1, zeroAxis);
  EXPECT_TRUE(std::isnan(broken.values[0]));
}

TEST(Matrix4, InverseUndoesTheTransform) {
  Vector3 axis(1, 2, 3);
  Matrix4 samples[3];
  samples[0].translate(10, -20, 5).scale(2, 3, 4);
  samples[1].rotate(0.9, axis).translate(1, 2, 3).shear(0.1, 0.2, 0.3, 0.4, 0.5, 0.6);
  samples[2].setPerspectiveMatrix(60, 1.5, 0.5, 50);
  // Each sample times its inverse must return to the identity within 1e-9. The samples cover
  // scale, rotation combined with shear, and a perspective projection.
  for (const Matrix4& m : samples) {
    Matrix4 inverse = m.inverse();
    Matrix4 product = m;
    product.multiply(inverse);
    expectNear(product.values, kIdentity, 1e-9);
  }
}

TEST(Matrix4, SingularMatrixBecomesTheIdentityWithOneWarning) {
  // The first two columns are proportional.
  const Matrix4::Values singular{1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 1, 1};
  {
    orvane::LogCapture log;
    Matrix4 m(singular);
    // invert replaces a singular matrix with the identity and writes exactly one log line, which
    // names Matrix4.cpp and ends with the only newline.
    EXPECT_EQ(m.invert().values, kIdentity);
    EXPECT_EQ(log.text().find("Warning! Matrix can not be inverted.\n") != std::string::npos, true) << log.text();
    EXPECT_EQ(log.text().rfind("Matrix4.cpp:", 0), 0u) << log.text();
    EXPECT_EQ(log.text().find('\n'), log.text().size() - 1);
  }
  {
    orvane::LogCapture log;
    Matrix4 m(singular);
    // inverse leaves the original untouched and returns the identity, logging the same warning.
    Matrix4 inverse = m.inverse();
    EXPECT_EQ(inverse.values, kIdentity);
    EXPECT_EQ(m.values, singular);
    EXPECT_TRUE(log.contains("Warning! Matrix can not be inverted."));
  }
}

TEST(Matrix4, ApplyCopyLeavesTheArgumentAlone) {
  Matrix4 m;
  m.translate(1, 2, 3);
  const Vector3 v(1, 1, 1);
  // applyCopy returns the transformed copy and leaves v unchanged.
  EXPECT_EQ(m.applyCopy(v), Vector3(2, 3, 4));
  EXPECT_EQ(v, Vector3(1, 1, 1));
}

TEST(Matrix4, ApplyIgnoresTheFourthRow) {
  // Indices 3, 7, 11 and 15 form the fourth row. apply adds the translation 1, 2, 3 and neither
  // uses that row nor divides by it.
  Matrix4 m({1, 0, 0, 7, 0, 1, 0, 7, 0, 0, 1, 7, 1, 2, 3, 5});
  Vector3 v(1, 1, 1);
  EXPECT_EQ(m.apply(v), Vector3(2, 3, 4));
}

TEST(Matrix4, ProjectionsReplaceTheMatrix) {
  Matrix4 ortho;
  ortho.translate(5, 5, 5).setOrthographicMatrix();
  // The entries match a height of 400, an aspect of 1, near 0.1 and far 1000: 2 / 400 = 0.005, 2 /
  // (1000 - 0.1) and -(1000 + 0.1) / (1000 - 0.1). The y scale is negated.
  expectNear(ortho.values, Matrix4::Values{0.005, 0, 0, 0, 0, -0.005, 0, 0, 0, 0, 2 / 999.9, 0, 0, 0,
                                           -1000.1 / 999.9, 1},
             1e-15);

  Matrix4 sized;
  // Width is height times aspect, 360 * 2.5 = 900, so x scales by 2 / 900 and y by -2 / 360.
  sized.setOrthographicMatrix(360, 2.5, 0.1, 100000);
  EXPECT_DOUBLE_EQ(sized.values[0], 2 / 900.0);
  EXPECT_DOUBLE_EQ(sized.values[5], -2 / 360.0);

  Matrix4 perspective;
  perspective.translate(5, 5, 5).setPerspectiveMatrix();
  // The focal factor for a 45 degree field of view is 1 / tan(22.5 degrees), with the angle turned
  // into radians.
  double f = 1 / std::tan(45 * std::numbers::pi / 360);
  expectNear(perspective.values, Matrix4::Values{f, 0, 0, 0, 0, -f, 0, 0, 0, 0, 1000.1 / -999.9, -1, 0, 0,
                                                 2 * 0.1 * 1000 / -999.9, 0});
  // The -1 at index 11 copies -z into w, and index 15 is 0, so the earlier translate left no
  // trace.
  EXPECT_EQ(perspective.values[11], -1);
  EXPECT_EQ(perspective.values[15], 0);
}
