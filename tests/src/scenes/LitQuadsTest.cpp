/*
 * Checks two helpers of scenes::LitQuads: color, which spreads one packed light colour over the
 * six vertices of a quad, and addSprite, which writes one quad of an atlas region, placed by a
 * matrix, into a quad pool.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/SW2Helpers.h"
#include "orvane/Image.h"
#include "orvane/Matrix4.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Rectangle.h"
#include "scenes/LitQuads.h"

namespace {

TEST(LitQuads, ALightsChannelsAreWeighedByItsAlphaAndTheQuadIsOpaque) {
  // 0x80FF4000 splits into alpha 128, red 255, green 64 and blue 0, so red comes to 128/255 and
  // green to 64/255 of that.
  const std::vector<double>& colour = scenes::LitQuads::color(0x80FF4000u).at("color");
  // Four channels for each of six vertices.
  ASSERT_EQ(colour.size(), 24u);
  const double a = 128.0 / 255;
  for (int vertex = 0; vertex < 6; ++vertex) {
    SCOPED_TRACE(vertex);
    EXPECT_DOUBLE_EQ(colour[vertex * 4], a);
    EXPECT_DOUBLE_EQ(colour[vertex * 4 + 1], 64.0 / 255 * a);
    EXPECT_EQ(colour[vertex * 4 + 2], 0);
    EXPECT_EQ(colour[vertex * 4 + 3], 1);
  }
  EXPECT_EQ(scenes::LitQuads::color(0x00FFFFFFu).at("color")[0], 0) << "no alpha, no light";
}

TEST(LitQuads, ASpriteShowsTheWholeTextureRegionMovedByTheMatrix) {
  auto pool = SW2Helpers::createQuadPoolEntity(std::make_shared<orvane::Image>(64, 64), 14);
  orvane::Matrix4 matrix;
  matrix.scale(-1, 1).translate(100, 20);
  scenes::LitQuads::addSprite(*pool, orvane::Rectangle(16, 32, 8, 4), matrix, 0xFFFFFFFFu);
  ASSERT_EQ(pool->numQuads, 1);
  // The clip keeps the region as given; only the vertices take the matrix.
  EXPECT_EQ(std::vector<double>(pool->clip->begin(), pool->clip->begin() + 4), (std::vector<double>{16, 32, 8, 4}));
  const auto& vertices = *pool->mesh->getVertices();
  // Corners (0, 0), (0, 4), (8, 0), mirrored then moved.
  EXPECT_EQ(std::vector<double>(vertices.begin(), vertices.begin() + 9),
            (std::vector<double>{100, 20, 0, 100, 24, 0, 92, 20, 0}));
  const auto& colour = *pool->getAttrib("color")->value;
  EXPECT_EQ(std::vector<double>(colour.begin(), colour.begin() + 4), (std::vector<double>{1, 1, 1, 1}));
}

}  // namespace
