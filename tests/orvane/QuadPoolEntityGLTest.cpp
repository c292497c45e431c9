/*
 * Renders quad pools into a 40 by 25 scene on a real GL context and reads the pixels back. The
 * atlas holds a red texel at x 0 and a green texel at x 1. at() builds a one-pixel quad at a scene
 * position that samples one of those texels. frame() clears the scene, draws the pool, renders it
 * and returns the scene as an image. The tests cover the draw-call count, slot reuse, partial
 * buffer uploads, blanking of slots that were not refilled, and the pool's tint.
 */
#include <gtest/gtest.h>

#include "orvane/Image.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "support/GLTestContext.h"

namespace orvane {
namespace {

using Quad = QuadPoolEntity::Quad;
using test::pixelOf;
using test::Rgba;

class QuadPoolEntityGLTest : public test::GLTest {
 protected:
  void SetUp() override {
    test::GLTest::SetUp();
    // An atlas of two texels: red, green.
    atlas = std::make_shared<Image>(2, 1);
    // Colours are ARGB, so 0xFFFF0000 is opaque red.
    atlas->setPixel(0, 0, 0xFFFF0000u).setPixel(1, 0, 0xFF00FF00u);
    scene = std::make_shared<Scene>(1, 1);
    scene->setup2D(40, 25, Color(0xFF000000u));
  }
  static Quad at(double x, double y, double texel) {
    Quad q;
    q.position = Vector3(x, y, 0);
    q.clipPosition = Point(texel, 0);
    q.clipSize = Point(1, 1);
    return q;
  }
  std::shared_ptr<Image> frame(const std::shared_ptr<QuadPoolEntity>& pool) {
    scene->clear();
    scene->draw(pool);
    scene->render();
    return scene->toImage();
  }

  std::shared_ptr<Image> atlas;
  std::shared_ptr<Scene> scene;
};

TEST_F(QuadPoolEntityGLTest, AThousandQuadsInOneDrawCall) {
  auto pool = std::make_shared<QuadPoolEntity>(atlas);
  // Quads fill rows of 40, so 1000 quads cover all 25 rows; every third one samples green.
  for (int i = 0; i < 1000; ++i) pool->addQuad(at(i % 40, i / 40, (i % 3 == 0) ? 1 : 0));
  // Resetting the counter makes it count only the draws of the frame below.
  Renderer::resetCallCount();
  auto image = frame(pool);
  EXPECT_EQ(Renderer::callCount, 1);
  // For quad 517: x = 37, y = 12, and 517 % 3 = 1, so it is red.
  for (int i : {0, 1, 2, 3, 517, 999}) {
    Rgba want = i % 3 == 0 ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255};
    EXPECT_EQ(pixelOf(*image, i % 40, i / 40), want) << "quad " << i;
  }
  EXPECT_EQ(test::glError(), 0u);
}

TEST_F(QuadPoolEntityGLTest, FreedSlotsAreRefilledLowestFirstAndClearedOnesDrawNothing) {
  auto pool = std::make_shared<QuadPoolEntity>(atlas);
  for (int i = 0; i < 5; ++i) pool->addQuad(at(i, 0, 0));
  pool->removeQuad(3);
  pool->removeQuad(1);
  auto image = frame(pool);
  // Removed slots are cleared, so they draw nothing and the black background shows.
  EXPECT_EQ(pixelOf(*image, 1, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(pixelOf(*image, 3, 0), (Rgba{0, 0, 0, 255}));
  // Refills take slot 1 before slot 3, whatever order the removals came in.
  EXPECT_EQ(pool->addQuad(at(10, 5, 1)), 1);
  EXPECT_EQ(pool->addQuad(at(11, 5, 1)), 3);
  EXPECT_EQ(pool->size, 5);
  image = frame(pool);
  EXPECT_EQ(pixelOf(*image, 10, 5), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(pixelOf(*image, 11, 5), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(pixelOf(*image, 4, 0), (Rgba{255, 0, 0, 255}));
}

TEST_F(QuadPoolEntityGLTest, OnlyTheChangedRangesAreUploaded) {
  auto pool = std::make_shared<QuadPoolEntity>(atlas);
  for (int i = 0; i < 10; ++i) pool->addQuad(at(i, 0, 0));
  frame(pool);
  EXPECT_FALSE(pool->mesh->vertices->dirtyBuffer);

  pool->updateQuad(5, at(5, 10, 1));
  EXPECT_FALSE(pool->mesh->vertices->dirtyLength);
  // Each quad holds 18 floats (six vertices of x, y, z), so quad 5 spans floats 90 to 108.
  EXPECT_EQ(pool->mesh->vertices->dirtyStart, 5 * 18);
  EXPECT_EQ(pool->mesh->vertices->dirtyEnd, 6 * 18);
  // Quad 0 is moved in memory behind the pool's back: if the whole buffer
  // went up again it would move on screen too.
  (*pool->mesh->vertices->value)[1] += 20;
  auto image = frame(pool);
  EXPECT_EQ(pixelOf(*image, 5, 10), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(pixelOf(*image, 5, 0), (Rgba{0, 0, 0, 255}));
  // Slot 0's changed float lies outside the marked range, so the GPU still has its old position.
  EXPECT_EQ(pixelOf(*image, 0, 0), (Rgba{255, 0, 0, 255})) << "quad 0 was not uploaded again";
}

TEST_F(QuadPoolEntityGLTest, ARedrawnFrameBlanksTheQuadsItDidNotRefill) {
  auto pool = std::make_shared<QuadPoolEntity>(atlas);
  for (int i = 0; i < 6; ++i) pool->addQuad(at(i, 0, 0));
  frame(pool);
  // Frees every slot; slots 0 and 1 are then refilled on row 3, and resetUnusedQuads blanks slots
  // 2 to 5.
  pool->clearPool();
  for (int i = 0; i < 2; ++i) pool->addQuad(at(i, 3, 1));
  pool->resetUnusedQuads();
  auto image = frame(pool);
  EXPECT_EQ(pixelOf(*image, 1, 3), (Rgba{0, 255, 0, 255}));
  for (int x = 0; x < 6; ++x) EXPECT_EQ(pixelOf(*image, x, 0), (Rgba{0, 0, 0, 255})) << x;
}

TEST_F(QuadPoolEntityGLTest, PoolColourTintsEveryQuad) {
  auto pool = std::make_shared<QuadPoolEntity>(atlas);
  pool->addQuad(at(0, 0, 1));
  pool->setColor(Color(0xFF808080u));
  // The green texel times the 0.5 grey gives (0, 128, 0), and the red offset adds about 128,
  // giving (128, 128, 0) within rounding.
  pool->setColorOffset(0.5, 0, 0, 0);
  auto image = frame(pool);
  EXPECT_RGBA_NEAR(pixelOf(*image, 0, 0), (Rgba{128, 128, 0, 255}), 1);
}

}  // namespace
}  // namespace orvane
