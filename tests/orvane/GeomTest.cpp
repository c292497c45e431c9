#include "orvane/Geom.h"

#include <gtest/gtest.h>

#include <vector>

using orvane::Geom;
using orvane::Matrix4;
using orvane::Rectangle;

TEST(Geom, QuadMatrixHelperGivesSixVerticesInQuadOrder) {
  const Matrix4 identity;
  EXPECT_EQ(Geom::quadMatrixHelper(Rectangle(10, 20, 30, 40), identity),
            (std::vector<double>{10, 20, 0, 10, 60, 0, 40, 20, 0, 40, 20, 0, 10, 60, 0, 40, 60, 0}));
  EXPECT_EQ(Geom::quadMatrixHelper(Rectangle(10, 20, 30, 40), identity, true),
            (std::vector<double>{40, 20, 0, 40, 60, 0, 10, 20, 0, 10, 20, 0, 40, 60, 0, 10, 60, 0}));
}

TEST(Geom, QuadMatrixHelperTransformsCornersAndDropsZ) {
  Matrix4 m;
  m.translate(5, -3, 9);
  std::vector<double> values = Geom::quadMatrixHelper(Rectangle(0, 0, 2, 2), m);
  EXPECT_EQ(values, (std::vector<double>{5, -3, 0, 5, -1, 0, 7, -3, 0, 7, -3, 0, 5, -1, 0, 7, -1, 0}));
}

TEST(Geom, QuadMatrixHelperWritesOnlyTheFirstEighteenElements) {
  const Matrix4 identity;
  std::vector<double> target(24, -1.0);
  EXPECT_EQ(&Geom::quadMatrixHelper(Rectangle(0, 0, 1, 1), identity, false, target), &target);
  ASSERT_EQ(target.size(), 24u);
  EXPECT_EQ(target[17], 0);
  for (std::size_t i = 18; i < 24; ++i) EXPECT_EQ(target[i], -1.0);

  std::vector<double> shorter(5, 9.0);
  Geom::quadMatrixHelper(Rectangle(0, 0, 1, 1), identity, false, shorter);
  EXPECT_EQ(shorter, (std::vector<double>{0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}));
}
