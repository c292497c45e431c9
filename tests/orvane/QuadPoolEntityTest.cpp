/*
 * Checks QuadPoolEntity's slot bookkeeping without GL by reading its CPU-side arrays. Each quad
 * owns 18 vertex floats (six vertices of x, y, z), 24 texClip floats (x, y, w, h for each vertex)
 * and 12 UV floats. pool() builds a pool over a 16 by 8 image holding quads 10 apart, each
 * clipping 2 by 2. slice() copies a run of floats for comparison. The tests cover first-quad
 * defaults, lowest-first reuse of freed slots, ignored removals, clearing and blanking, searches
 * for runs of free slots, and custom UVs and attributes going back to their defaults.
 */
#include <gtest/gtest.h>

#include "orvane/Image.h"
#include "orvane/QuadPoolEntity.h"

namespace orvane {
namespace {

using Quad = QuadPoolEntity::Quad;
using pieces::Floats;

std::shared_ptr<QuadPoolEntity> pool(int quads = 0) {
  auto result = std::make_shared<QuadPoolEntity>(std::make_shared<Image>(16, 8));
  for (int i = 0; i < quads; ++i) {
    Quad q;
    q.position = Vector3(i * 10, 0, 0);
    q.clipSize = Point(2, 2);
    result->addQuad(q);
  }
  return result;
}

Floats slice(const Floats& values, std::size_t from, std::size_t count) {
  return Floats(values.begin() + static_cast<std::ptrdiff_t>(from),
                values.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST(QuadPool, AFirstQuadHasTheTexturesSize) {
  auto p = pool();
  EXPECT_EQ(p->size, 0);
  EXPECT_EQ(p->numQuads, 0);
  EXPECT_EQ(p->addQuad(), 0);
  // Two triangles span the whole 16 by 8 texture: (0,0), (0,8), (16,0), then (16,0), (0,8),
  // (16,8).
  EXPECT_EQ(*p->mesh->getVertices(), (Floats{0, 0, 0, 0, 8, 0, 16, 0, 0, 16, 0, 0, 0, 8, 0, 16, 8, 0}));
  // The clip rectangle 0, 0, 16, 8 is repeated for each vertex.
  EXPECT_EQ(slice(*p->clip, 0, 8), (Floats{0, 0, 16, 8, 0, 0, 16, 8}));
  EXPECT_EQ(p->clip->size(), 24u);
  EXPECT_EQ(*p->mesh->getUVs(), Floats(QuadPoolEntity::defaultUVs.begin(), QuadPoolEntity::defaultUVs.end()));
  EXPECT_EQ(*p->uniforms.find("texSize"), (std::vector<double>{16, 8}));
}

TEST(QuadPool, FreedSlotsAreReusedLowestFirstBeforeTheBuffersGrow) {
  auto p = pool(5);
  p->removeQuad(3);
  p->removeQuad(1);
  EXPECT_EQ(p->numQuads, 3);
  // Free slots are listed in ascending order, although slot 3 was removed before slot 1.
  EXPECT_EQ(p->unusedQuads(), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(slice(*p->mesh->getVertices(), 3 * 18, 18), Floats(18, 0.0)) << "a cleared quad collapses to the origin";
  EXPECT_EQ(slice(*p->clip, 3 * 24, 24), Floats(24, 0.0));
  EXPECT_EQ(p->addQuad(), 1);
  EXPECT_EQ(p->addQuad(), 3);
  // Once slots 1 and 3 are taken, the next quad is appended at the old size, 5.
  EXPECT_EQ(p->addQuad(), 5);
  EXPECT_EQ(p->size, 6);
  EXPECT_EQ(p->numQuads, 6);
}

TEST(QuadPool, RemovingTwiceAndOutOfRangeChangeNothing) {
  auto p = pool(3);
  p->removeQuad(1);
  // A second removal of the same slot, and indexes outside 0 to 2, leave the count at 3 − 1 = 2.
  p->removeQuad(1);
  p->removeQuad(7);
  p->removeQuad(-1);
  EXPECT_EQ(p->numQuads, 2);
  EXPECT_EQ(p->unusedQuads(), (std::vector<std::int32_t>{1}));
}

TEST(QuadPool, AReusedSlotKeepsItsPositionUnlessGiven) {
  auto p = pool(3);
  p->removeQuad(2, false);  // uncleared: its data stays
  EXPECT_TRUE(p->isUncleared(2));
  Quad sized;
  sized.clipSize = Point(4, 4);
  // The reused slot keeps x 20 (2 × 10), while the new clip size of 4 sets the second vertex to
  // (20, 4, 0).
  EXPECT_EQ(p->addQuad(sized), 2);
  EXPECT_FALSE(p->isUncleared(2));
  EXPECT_EQ(slice(*p->mesh->getVertices(), 2 * 18, 6), (Floats{20, 0, 0, 20, 4, 0}));
  // Appending without a position starts at the origin.
  EXPECT_EQ(p->addQuad(sized), 3);
  EXPECT_EQ(slice(*p->mesh->getVertices(), 3 * 18, 3), (Floats{0, 0, 0}));
}

TEST(QuadPool, UpdateQuadAppendsPastTheEndAndAClipSizeAloneResizes) {
  auto p = pool(5);
  // An index past the end appends at the current size, 5, rather than at 7.
  EXPECT_EQ(p->updateQuad(7), 5);
  EXPECT_EQ(p->size, 6);
  p->removeQuad(2);
  // An index of −1 takes the lowest free slot, 2; the next one appends at 6.
  EXPECT_EQ(p->updateQuad(-1), 2);
  EXPECT_EQ(p->updateQuad(-1), 6);

  Quad resize;
  resize.clipSize = Point(5, 3);
  p->updateQuad(0, resize);
  // Floats 15 to 17 are quad 0's sixth vertex, the far corner, which moves to (5, 3, 0).
  EXPECT_EQ(slice(*p->mesh->getVertices(), 15, 3), (Floats{5, 3, 0})) << "the quad takes the new size";
  EXPECT_EQ(slice(*p->clip, 0, 4), (Floats{0, 0, 2, 2})) << "but its texture clip stays";
}

TEST(QuadPool, ClearPoolThenRefillKeepsTheSlotsAndResetBlanksTheRest) {
  auto p = pool(10);
  // The flags are cleared first, so the checks below see only what clearPool marks.
  p->mesh->vertices->dirtyBuffer = false;
  p->getAttrib("texClip")->dirtyBuffer = false;
  p->clearPool();
  EXPECT_EQ(p->numQuads, 0);
  EXPECT_EQ(p->size, 10);
  EXPECT_FALSE(p->mesh->vertices->dirtyBuffer) << "freeing touches no vertex data";
  for (int i = 0; i < 4; ++i) {
    Quad q;
    q.position = Vector3(1, 1, 0);
    q.clipSize = Point(2, 2);
    // After clearPool, the refills take slots from 0 upward.
    EXPECT_EQ(p->addQuad(q), i);
  }
  p->resetUnusedQuads();
  for (int slot = 4; slot < 10; ++slot) {
    EXPECT_EQ(slice(*p->mesh->getVertices(), static_cast<std::size_t>(slot) * 18, 18), Floats(18, 0.0));
    EXPECT_EQ(slice(*p->clip, static_cast<std::size_t>(slot) * 24, 24), Floats(24, 0.0));
    EXPECT_FALSE(p->isUncleared(slot));
  }
  // Only the refilled and blanked slots are marked, in one covering range.
  EXPECT_FALSE(p->mesh->vertices->dirtyLength);
  EXPECT_EQ(p->mesh->vertices->dirtyStart, 0);
  // Slots 0 to 3 were refilled and 4 to 9 blanked, so the merged range is 0 to 10 × 18 = 180.
  EXPECT_EQ(p->mesh->vertices->dirtyEnd, 10 * 18);
}

TEST(QuadPool, ARefillOfEverySlotLeavesNothingToBlank) {
  auto p = pool(10);
  p->clearPool();
  // All ten slots are in use again, so resetUnusedQuads finds nothing to blank.
  for (int i = 0; i < 10; ++i) p->addQuad();
  auto before = *p->mesh->getVertices();
  p->resetUnusedQuads();
  EXPECT_EQ(*p->mesh->getVertices(), before);
  EXPECT_EQ(p->numQuads, 10);
}

TEST(QuadPool, ClearPoolFlags) {
  auto p = pool(3);
  // The second flag zeroes the data: 3 quads × 18 = 54 zeros.
  p->clearPool(false, true);
  EXPECT_EQ(*p->mesh->getVertices(), Floats(54, 0.0));
  EXPECT_FALSE(p->isUncleared(0)) << "zeroed slots need no blanking";
  // The first flag shrinks the pool to nothing, and texClip still refers to the pool's own clip
  // array.
  p->clearPool(true);
  EXPECT_EQ(p->size, 0);
  EXPECT_TRUE(p->mesh->getVertices()->empty());
  EXPECT_TRUE(p->clip->empty());
  EXPECT_EQ(p->getAttrib("texClip")->value, p->clip);
  EXPECT_EQ(p->addQuad(), 0);
}

TEST(QuadPool, NearestConsecutiveEmpty) {
  auto p = pool(7);
  // This frees slots 2, 5 and 6; the only run of two is 5 to 6, and a search from 3 skips slot 2.
  for (int slot : {2, 5, 6}) p->removeQuad(slot);
  EXPECT_EQ(p->nearestConsecutiveEmpty(2), 5);
  EXPECT_EQ(p->nearestConsecutiveEmpty(1), 2);
  EXPECT_EQ(p->nearestConsecutiveEmpty(1, 3), 5);
  p->addQuad();  // takes 2
  // Only slot 6 is free now, and the run of two counts slot 7, beyond the end, as free.
  p->updateQuad(5);
  EXPECT_EQ(p->nearestConsecutiveEmpty(2), 6) << "slot 7 is past the end";
  p->updateQuad(6);
  // With every slot filled, the answer is the end of the pool, 7.
  EXPECT_EQ(p->nearestConsecutiveEmpty(1), 7);
}

TEST(QuadPool, CustomUVsAndAttributesGoBackToTheirDefaults) {
  auto program = std::make_shared<ShaderProgram>("custom", "", "");
  program->setBuiltInBuffers("vertexPosition", "modelMatrix", "cameraMatrix", "projectionMatrix", "uvPosition");
  program->setAttrib("texClip", "float", 4);
  program->setAttrib("tint", "float", 4);
  // The tint default holds 24 values, four floats for each of the six vertices.
  QuadPoolEntity p(std::make_shared<Image>(4, 4), std::nullopt, program, {{"tint", std::vector<double>(24, 1.0)}});
  EXPECT_FALSE(p.useColorUniforms);
  p.setColor(Color(0xFF00FF00u));
  EXPECT_EQ(p.uniforms.find("color"), nullptr) << "a program of the caller's own gets no colour uniform";

  QuadPoolEntity::AttribValues red{{"tint", std::vector<double>(24, 0.5)}};
  const std::array<double, 12> flipped{1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 1};
  Quad custom;
  custom.uvs = std::span<const double>(flipped);
  custom.attribValues = &red;
  EXPECT_EQ(p.addQuad(custom), 0);
  EXPECT_EQ(p.addQuad(), 1);
  EXPECT_TRUE(p.hasCustomUVs(0));
  EXPECT_TRUE(p.hasCustomAttribValues("tint", 0));
  // Two quads × 24 tint floats = 48: quad 0 holds 0.5 and quad 1 holds the default 1.0.
  EXPECT_EQ(p.getAttrib("tint")->value->size(), 48u);
  EXPECT_EQ((*p.getAttrib("tint")->value)[0], 0.5);
  EXPECT_EQ((*p.getAttrib("tint")->value)[24], 1.0);

  // Updating with no Quad puts the default UVs and attribute values back into slot 0.
  p.updateQuad(0);
  EXPECT_FALSE(p.hasCustomUVs(0));
  EXPECT_FALSE(p.hasCustomAttribValues("tint", 0));
  EXPECT_EQ(slice(*p.mesh->getUVs(), 0, 12),
            Floats(QuadPoolEntity::defaultUVs.begin(), QuadPoolEntity::defaultUVs.end()));
  EXPECT_EQ((*p.getAttrib("tint")->value)[0], 1.0);
}

}  // namespace
}  // namespace orvane
