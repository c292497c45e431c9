/*
 * Checks Geom's quad builders against literal coordinate lists. quadMatrixHelper turns a rectangle
 * into six x, y, 0 vertices, two triangles, after a matrix, and createQuad builds a centred quad
 * mesh with normals, UVs and optional indices or a back face.
 */
#include "orvane/Geom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using orvane::Geom;
using orvane::Matrix4;
using orvane::Rectangle;

TEST(Geom, QuadMatrixHelperGivesSixVerticesInQuadOrder) {
  const Matrix4 identity;
  // Rectangle(10, 20, 30, 40) spans x 10 to 40 and y 20 to 60; the order is left-top, left-bottom,
  // right-top, right-top, left-bottom, right-bottom. The true flag swaps left and right.
  EXPECT_EQ(Geom::quadMatrixHelper(Rectangle(10, 20, 30, 40), identity),
            (std::vector<double>{10, 20, 0, 10, 60, 0, 40, 20, 0, 40, 20, 0, 10, 60, 0, 40, 60, 0}));
  EXPECT_EQ(Geom::quadMatrixHelper(Rectangle(10, 20, 30, 40), identity, true),
            (std::vector<double>{40, 20, 0, 40, 60, 0, 10, 20, 0, 10, 20, 0, 40, 60, 0, 10, 60, 0}));
}

TEST(Geom, QuadMatrixHelperTransformsCornersAndDropsZ) {
  Matrix4 m;
  m.translate(5, -3, 9);
  std::vector<double> values = Geom::quadMatrixHelper(Rectangle(0, 0, 2, 2), m);
  // The translation moves x by 5 and y by -3; its z of 9 does not appear, as every third value is
  // 0.
  EXPECT_EQ(values, (std::vector<double>{5, -3, 0, 5, -1, 0, 7, -3, 0, 7, -3, 0, 5, -1, 0, 7, -1, 0}));
}

TEST(Geom, QuadMatrixHelperWritesOnlyTheFirstEighteenElements) {
  const Matrix4 identity;
  std::vector<double> target(24, -1.0);
  // The passed vector is filled and returned itself, by reference.
  EXPECT_EQ(&Geom::quadMatrixHelper(Rectangle(0, 0, 1, 1), identity, false, target), &target);
  ASSERT_EQ(target.size(), 24u);
  EXPECT_EQ(target[17], 0);
  for (std::size_t i = 18; i < 24; ++i) EXPECT_EQ(target[i], -1.0);

  std::vector<double> shorter(5, 9.0);
  // A vector shorter than 18 values is grown to hold all six vertices.
  Geom::quadMatrixHelper(Rectangle(0, 0, 1, 1), identity, false, shorter);
  EXPECT_EQ(shorter, (std::vector<double>{0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}));
}

TEST(Geom, CreateQuadIsAUnitQuadFacingTheCamera) {
  auto quad = Geom::createQuad();
  EXPECT_EQ(quad->numVertices(), 6);
  // Width and height default to 1, centred on the origin, with normals along negative z.
  EXPECT_EQ(*quad->getVertices(), (std::vector<double>{-0.5, -0.5, 0, -0.5, 0.5, 0, 0.5, -0.5, 0, 0.5, -0.5, 0, -0.5,
                                                       0.5, 0, 0.5, 0.5, 0}));
  EXPECT_EQ(*quad->getUVs(), (std::vector<double>{0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1}));
  for (std::size_t i = 0; i < 18; i += 3) EXPECT_EQ((*quad->getNormals())[i + 2], -1);
  EXPECT_FALSE(quad->isIndexed);
}

TEST(Geom, CreateQuadDoubleSidedAndIndexed) {
  auto both = Geom::createQuad(2, 4, true);
  EXPECT_EQ(both->numVertices(), 12);
  for (std::size_t i = 0; i < 36; i += 3) {
    // createQuad(2, 4) puts every corner at half the size, x = ±1 and y = ±2.
    EXPECT_EQ(std::abs((*both->getVertices())[i]), 1);
    EXPECT_EQ(std::abs((*both->getVertices())[i + 1]), 2);
  }
  // The back face's six vertices follow the front's, with their normals along positive z.
  for (std::size_t i = 18; i < 36; i += 3) EXPECT_EQ((*both->getNormals())[i + 2], 1);

  auto indexed = Geom::createQuad(1, 1, false, true);
  EXPECT_EQ(indexed->numIndices(), 6);
  // Indexed, the four corners are shared through six indices.
  EXPECT_EQ(indexed->numVertices(), 4);
  auto indexedBoth = Geom::createQuad(1, 1, true, true);
  EXPECT_EQ(*indexedBoth->indices->value, (std::vector<double>{0, 1, 2, 2, 1, 3, 2, 3, 0, 0, 3, 1}));

  auto mirrored = Geom::createQuad(-1, 1);
  // A negative width turns the front face's normal to positive z.
  EXPECT_EQ((*mirrored->getNormals())[2], 1);
}
