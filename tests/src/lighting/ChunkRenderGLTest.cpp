// A small world drawn as the game scene draws it: every chunk's background
// and foreground pools, then the light maps multiplied over them, at noon and
// at night. The picture is compared with a golden image (at half size, within
// a per-pixel tolerance) and written beside the build for a look.
//
// STONEWICK_UPDATE_GOLDEN=1 writes the golden image anew instead.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/Textures.h"
#include "lighting/Lighting.h"
#include "orvane/AssetManager.h"
#include "orvane/Image.h"
#include "orvane/LocalStorage.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "orvane/platform/PixelBuffer.h"
#include "orvane/platform/Png.h"
#include "src/app/LanguageFixture.h"
#include "src/app/TexturesFixture.h"
#include "support/GLTestContext.h"
#include "support/GoldenImage.h"
#include "support/StorageTestFolder.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace {

using textures_fixture::resetTextures;
using textures_fixture::writeFile;

using orvane::platform::PixelBuffer;
using orvane::platform::Png;

const std::string kGolden = std::string(STONEWICK_SOURCE_DIR) + "/tests/fixtures/lighting/world-noon-night.png";

// The view: chunk columns 0 to 3 and rows 24 to 26, blocks 0..31 by 192..215.
constexpr int kChunkX0 = 0, kChunkX1 = 3, kChunkY0 = 24, kChunkY1 = 26;
constexpr int kWidth = (kChunkX1 - kChunkX0 + 1) * 128;
constexpr int kHeight = (kChunkY1 - kChunkY0 + 1) * 128;
// Channels of the half-size picture may differ from the golden one by this.
constexpr int kTolerance = 8;

class ChunkRenderGLTest : public orvane::test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    fixture::loadEnglish();
    resetTextures();
    textures_fixture::buildBuiltInAtlas();
    ASSERT_NE(Textures::textures, nullptr);
    world = World::fromNew("picture", std::make_shared<orvane::LocalStorage>("/Stonewick2/saves/picture/data", "/"), 1,
                           "survival");
    buildWorld();
    Lighting::init();
    Lighting::lightingCache.clear();
  }
  void TearDown() override {
    world->close();
    world.reset();
    Lighting::entity.reset();
    Lighting::image.reset();
    resetTextures();
  }

  void fill(int x0, int y0, int x1, int y1, const char* fg, const char* bg) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        world->setFG(x, y, fg, false);
        world->setBG(x, y, bg, false);
      }
    }
  }

  // Rock under dirt under grass at row 205; a closed cave in the rock with a
  // torch on its floor; a pond in the grass; a pine among its leaves; a
  // ruined brick wall behind the grass with a torch before it.
  void buildWorld() {
    fill(-16, 150, 48, 197, "stone", "stone");
    fill(-16, 198, 48, 204, "dirt", "dirt");
    fill(-16, 205, 48, 205, "dirt_grass", "dirt");
    fill(3, 192, 13, 196, "air", "stone");
    fill(9, 192, 12, 192, "water", "stone");
    ASSERT_TRUE(world->setFG(5, 192, "torch", false));
    fill(18, 201, 25, 205, "water", "dirt");
    fill(2, 206, 6, 209, "air", "stone_bricks");
    fill(4, 210, 5, 210, "air", "stone_bricks");
    ASSERT_TRUE(world->setFG(8, 206, "torch", false));
    fill(26, 209, 30, 214, "leaves_pine", "air");
    fill(28, 206, 28, 212, "wood_pine", "air");
    world->setFG(12, 206, "grass_short", false);
    world->setFG(14, 206, "flower_patch_red", false);
    world->setFG(16, 206, "grass_tall", false);
  }

  // The world drawn at one time of day, premultiplied as the target holds
  // it, rows top first.
  std::vector<std::uint8_t> draw(double timeOfDay) {
    world->weatherAndTime.timeOfDay = timeOfDay;
    world->resetLighting();
    auto scene = std::make_shared<orvane::Scene>(1, 1);
    scene->setup2D(kWidth, kHeight, orvane::Color(0x00000000u));
    scene->clear();
    Lighting::entity->clearPool();
    Lighting::entity->transform.reset().translate(-kChunkX0 * 128.0, kHeight + kChunkY0 * 128.0);
    for (int cx = kChunkX0; cx <= kChunkX1; ++cx) {
      for (int cy = kChunkY0; cy <= kChunkY1; ++cy) {
        WorldChunk* chunk = world->createChunk(cx, cy);
        if (!chunk->isRenderable) chunk->render(*world, false);
        // A whole reset of the lighting relights every chunk on some frame;
        // here all of it at once.
        chunk->staleLighting = 0;
        Lighting::relightIfDue(*chunk, *world);
        for (const auto& pool : {chunk->imageDataBG, chunk->imageDataFG}) {
          pool->transform.reset().translate((cx - kChunkX0) * 128.0, kHeight - (cy - kChunkY0 + 1) * 128.0);
          scene->draw(pool);
        }
        Lighting::addChunkQuad(*chunk);
      }
    }
    Lighting::entity->resetUnusedQuads();
    scene->draw(Lighting::entity);
    scene->render();
    auto image = scene->toImage();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(kWidth) * kHeight * 4);
    const auto& bytes = image->data->rgba();
    for (int y = 0; y < kHeight; ++y) {
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>((kHeight - 1 - y) * kWidth * 4), kWidth * 4,
                  rows.begin() + static_cast<std::ptrdiff_t>(y * kWidth * 4));
    }
    return rows;
  }

  std::shared_ptr<World> world;
  StorageTestFolder storage;
};

// Premultiplied pixels laid over an opaque sky colour, into the picture at a
// column offset.
void composite(const std::vector<std::uint8_t>& premultiplied, std::uint32_t sky, PixelBuffer& out, int x0) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = &premultiplied[static_cast<std::size_t>((y * kWidth + x) * 4)];
      std::uint32_t argb = 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        std::uint32_t under = (sky >> (16 - 8 * c)) & 0xFF;
        std::uint32_t v = p[c] + (under * (255u - p[3]) + 127) / 255;
        argb |= std::min(v, 255u) << (16 - 8 * c);
      }
      out.setPixel32(x0 + x, y, argb);
    }
  }
}

// Half size, each pixel the mean of four.
PixelBuffer halfSize(const PixelBuffer& full) {
  PixelBuffer half(full.width() / 2, full.height() / 2);
  for (std::uint32_t y = 0; y < half.height(); ++y) {
    for (std::uint32_t x = 0; x < half.width(); ++x) {
      std::uint32_t sum[4] = {0, 0, 0, 0};
      for (std::uint32_t d = 0; d < 4; ++d) {
        std::uint32_t p = full.getPixel32(2 * x + (d & 1), 2 * y + (d >> 1));
        for (int c = 0; c < 4; ++c) sum[c] += (p >> (24 - 8 * c)) & 0xFF;
      }
      std::uint32_t argb = 0;
      for (int c = 0; c < 4; ++c) argb |= ((sum[c] + 2) / 4) << (24 - 8 * c);
      half.setPixel32(x, y, argb);
    }
  }
  return half;
}

}  // namespace

TEST_F(ChunkRenderGLTest, AWorldAtNoonAndAtNight) {
  PixelBuffer picture(kWidth * 2, kHeight);
  composite(draw(25), 0xFF8CC8F0u, picture, 0);
  composite(draw(60), 0xFF0A1430u, picture, kWidth);
  EXPECT_EQ(orvane::test::glError(), 0u);
  writeFile(std::string(STONEWICK_BINARY_DIR) + "/world-noon-night.png", Png::encode(picture));

  auto at = [&](int side, int x, int y) {
    // Block (x, y) of the view, the middle of its square.
    return picture.getPixel32(side * kWidth + x * 16 + 8, kHeight - (y - kChunkY0 * 8) * 16 - 8);
  };
  auto brightness = [](std::uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
  // Grass away from the torches is lit by the sun at noon and only by the
  // dim blue sky at night. The closed cave is dark at both times but around
  // its torch, which lights it the same by day and by night.
  EXPECT_GT(brightness(at(0, 14, 205)), 3 * brightness(at(1, 14, 205)));
  EXPECT_LT(brightness(at(0, 12, 195)), 60u);
  EXPECT_GT(brightness(at(0, 5, 193)), 100u);
  EXPECT_EQ(at(0, 5, 193), at(1, 5, 193));
  EXPECT_EQ(at(0, 12, 195), at(1, 12, 195));

  golden::expectMatches(halfSize(picture), kGolden, kTolerance,
                        std::string(STONEWICK_BINARY_DIR) + "/world-noon-night.png");
}
