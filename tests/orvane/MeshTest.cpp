/*
 * Checks Mesh bookkeeping on flat float arrays of three values per vertex. It covers counting,
 * replacing data with and without UVs, and flat normal generation. It also covers toIndexed, which
 * merges vertices that share both position and UV, after which work meant for unindexed meshes is
 * refused with a logged message.
 */
#include <gtest/gtest.h>

#include "orvane/Geom.h"
#include "orvane/Log.h"
#include "orvane/Mesh.h"

namespace orvane {
namespace {

using pieces::Floats;

TEST(Mesh, CountsVerticesAndIndices) {
  // 18 floats at three per vertex make 6 vertices, and no indices exist yet.
  Mesh mesh(Floats(18, 0.0));
  EXPECT_EQ(mesh.numVertices(), 6);
  EXPECT_EQ(mesh.numIndices(), 0);
  EXPECT_FALSE(mesh.isIndexed);
  EXPECT_FALSE(mesh.hasUVs);
}

TEST(Mesh, SetWithoutUVsDropsTheFlagButKeepsTheArray) {
  Mesh mesh(Floats(9, 0.0), std::nullopt, Floats{0, 0, 0, 1, 1, 0});
  auto uvs = mesh.getUVs();
  // Passing only vertices clears hasUVs but keeps the old UV array reachable.
  mesh.set(pieces::makeFloats(Floats(9, 1.0)));
  EXPECT_FALSE(mesh.hasUVs);
  EXPECT_EQ(mesh.getUVs(), uvs);
}

TEST(Mesh, SetIndicesNeedsAnIndexedMesh) {
  Mesh mesh(Floats(9, 0.0));
  LogCapture log;
  // On an unindexed mesh the indices are refused: nullptr is returned and the field stays empty.
  EXPECT_EQ(mesh.setIndices(pieces::makeFloats({0, 1, 2})), nullptr);
  EXPECT_TRUE(log.contains("Error: Mesh is not indexed."));
  EXPECT_EQ(mesh.indices, nullptr);
}

TEST(Mesh, GenerateNormalsGivesOneFlatNormalPerTriangle) {
  // 20 floats hold six whole vertices (two triangles) plus two stray values. The first triangle
  // runs clockwise seen from +z, so its normal is -z.
  Mesh mesh(Floats{-1, -1, 0, -1, 1, 0, 1, -1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5});
  auto normals = mesh.generateNormals();
  EXPECT_TRUE(mesh.hasNormals);
  // The second triangle, counter-clockwise seen from +z, faces +z; the
  // stray values after the last whole triangle get nothing.
  EXPECT_EQ(*normals, (Floats{0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));

  mesh.toIndexed();
  LogCapture log;
  // Once the mesh is indexed, the normals already made are returned unchanged.
  EXPECT_EQ(mesh.generateNormals(), normals);
  EXPECT_TRUE(log.contains("Cannot generate normals on indexed mesh."));
}

TEST(Mesh, ToIndexedMergesEqualPositionsWithEqualUVs) {
  auto quad = Geom::createQuad(2, 2);
  quad->toIndexed();
  EXPECT_TRUE(quad->isIndexed);
  // The quad's six corners reduce to four unique ones, and both triangles share vertices 1 and 2.
  EXPECT_EQ(*quad->indices->value, (Floats{0, 1, 2, 2, 1, 3}));
  EXPECT_EQ(*quad->getVertices(), (Floats{-1, -1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0}));
  EXPECT_EQ(*quad->getUVs(), (Floats{0, 0, 0, 1, 1, 0, 1, 1}));
  EXPECT_EQ(quad->getNormals()->size(), 18u) << "normals are not carried over";

  // The same position with another uv stays a vertex of its own.
  Mesh seam(Floats{0, 0, 0, 1, 0, 0, 0, 0, 0}, std::nullopt, Floats{0, 0, 1, 0, 0.5, 0});
  seam.toIndexed();
  EXPECT_EQ(*seam.indices->value, (Floats{0, 1, 2}));

  LogCapture log;
  quad->toIndexed();
  EXPECT_TRUE(log.contains("Warning: Mesh is already indexed."));
  // A second call changes nothing: the count stays at four.
  EXPECT_EQ(quad->numVertices(), 4);
}

}  // namespace
}  // namespace orvane
