// The whole game scene as a player first sees it: a new world of the seed
// 1234, generated through the loading scene and entered at its spawn on
// column 0, at the shore of a lake. The window's scene is read back at noon
// and at night (the sky with its sun, moons, stars and clouds, both block
// layers, the water, the light and the player) and compared with a golden
// image, noon above night.
//
// STONEWICK_UPDATE_GOLDEN=1 writes the golden image anew instead; the
// picture is also written beside the build for a look.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Main.h"
#include "lighting/Lighting.h"
#include "orvane/AssetManager.h"
#include "orvane/Image.h"
#include "orvane/Orvane.h"
#include "orvane/platform/PixelBuffer.h"
#include "scenes/Scene_Sky.h"
#include "src/app/TexturesFixture.h"
#include "src/scenes/GameSceneFixture.h"
#include "support/GLTestContext.h"
#include "support/GoldenImage.h"

namespace {

using orvane::platform::PixelBuffer;

const std::string kGolden = std::string(STONEWICK_SOURCE_DIR) + "/tests/fixtures/scenes/game-noon-night.png";
const std::string kLook = std::string(STONEWICK_BINARY_DIR) + "/game-noon-night.png";
// Channels may differ from the golden image by this much: another GL
// driver may round a blend or a sampled texel by a unit or two.
constexpr int kTolerance = 3;
constexpr std::int32_t kF1 = 0x4000003A;
// More frames than the four start regions take to generate, one step a frame.
constexpr int kLoadingFrames = 5000;
// Enough for the camera to glide onto the player and for every chunk in view
// to be relit after the time of day is set.
constexpr int kSettlingFrames = 60;

class GameGoldenGLTest : public GameSceneTestOf<orvane::test::GLTest> {
 protected:
  void SetUp() override {
    // Before the base saves the loaded images: this empties them.
    textures_fixture::resetTextures();
    GameSceneTestOf<orvane::test::GLTest>::SetUp();
    orvane::Orvane::gl = true;
    textures_fixture::buildBuiltInAtlas();
    ASSERT_NE(Textures::textures, nullptr);
    orvane::AssetManager::images["stars"] = textures_fixture::sourceImage("stars.png");
    Lighting::lightingCache.clear();
  }
  void TearDown() override {
    GameSceneTestOf<orvane::test::GLTest>::TearDown();
    Lighting::entity.reset();
    Lighting::image.reset();
    Lighting::lightingCache.clear();
    textures_fixture::resetTextures();
    orvane::Orvane::gl = false;
  }

  // A frame at 60 frames a second: two fixed steps, the clock moving on.
  void step() {
    main.lastTime += 1000.0 / 60;
    frame();
  }

  // The scene after it has settled at a time of day, copied into the
  // picture's rows from `top` down.
  void shoot(double timeOfDay, PixelBuffer& picture, std::uint32_t top) {
    world->weatherAndTime.timeOfDay = timeOfDay;
    world->resetLighting();
    for (int i = 0; i < kSettlingFrames; ++i) step();
    std::shared_ptr<orvane::Image> shot = main.scene->toImage();
    for (std::uint32_t y = 0; y < shot->height; ++y) {
      for (std::uint32_t x = 0; x < shot->width; ++x) {
        orvane::test::Rgba p = orvane::test::pixelOf(*shot, static_cast<int>(x), static_cast<int>(y));
        auto a = static_cast<std::uint32_t>(p[3]);
        std::uint32_t argb = a << 24;
        for (int c = 0; c < 3; ++c) {
          argb |= static_cast<std::uint32_t>(PixelBuffer::unpremultiply(static_cast<std::uint32_t>(p[c]), a))
                  << (16 - 8 * c);
        }
        picture.setPixel32(x, top + y, argb);
      }
    }
  }
};

// The mean colour {r, g, b} of a rectangle of the picture.
std::array<double, 3> mean(const PixelBuffer& picture, std::uint32_t x0, std::uint32_t y0, std::uint32_t w,
                           std::uint32_t h) {
  std::array<double, 3> sum{0, 0, 0};
  for (std::uint32_t y = y0; y < y0 + h; ++y) {
    for (std::uint32_t x = x0; x < x0 + w; ++x) {
      std::uint32_t argb = picture.getPixel32(x, y);
      for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += (argb >> (16 - 8 * c)) & 0xFF;
    }
  }
  for (double& c : sum) c /= static_cast<double>(w) * h;
  return sum;
}

TEST_F(GameGoldenGLTest, ANewWorldAtItsSpawnAtNoonAndAtNight) {
  main.showLoadingScene(main.scene);
  for (int i = 0; i < kLoadingFrames && main.currentScene != main.gameScene; ++i) step();
  ASSERT_TRUE(main.gameScene);
  ASSERT_EQ(main.currentScene, main.gameScene);
  std::shared_ptr<scenes::Scene_Game> game = main.gameScene;
  EXPECT_EQ(player().get("x").toNumber(), 0.5);

  // The first frame asks for the regions two beside the view; they are
  // generated here at once rather than a step a frame, so that no
  // generation icon shows.
  step();
  ASSERT_FALSE(game->initialLoadingWorld);
  for (std::int32_t rx : {-3, 2}) {
    Region* region = world->getRegion(rx * 150.0);
    for (int i = 0; i < kLoadingFrames && !region->generated; ++i) region->generate();
  }
  EXPECT_TRUE(world->toGenerate.empty());

  // The clouds made from a fresh seeded sequence, and from then on every
  // random roll the same: the picture then does not hang on how many random
  // numbers the making of the world or any rule of play drew. No cloud is
  // born or fades, no chunk is dropped from memory.
  {
    fixture::PinnedRandom clouds;
    game->sky->reloadClouds();
  }
  random.set({0.5});

  // F1 hides the interface: the picture is the world and the sky.
  press(kF1);
  release(kF1);
  ASSERT_TRUE(game->cinematic);
  pointAt(W * 0.5 + 120, H * 0.5 - 40);

  PixelBuffer picture(static_cast<std::uint32_t>(W), static_cast<std::uint32_t>(2 * H));
  shoot(25, picture, 0);
  shoot(70, picture, static_cast<std::uint32_t>(H));
  EXPECT_EQ(orvane::test::glError(), 0u);
  golden::writePng(kLook, picture);

  // What the picture must show whatever the golden image holds: the noon
  // sky's top colour in the top-left corner and a dark sky there at night;
  // the lake (left, below its surface) blue at both times; the cliff on the
  // right lit by day and dark at night.
  const auto noonSky = mean(picture, 0, 0, 20, 10);
  EXPECT_NEAR(noonSky[0], 255 * 7.0 / 12, 4);
  EXPECT_NEAR(noonSky[1], 255 * 5.0 / 6, 4);
  EXPECT_NEAR(noonSky[2], 255, 4);
  const auto nightSky = mean(picture, 0, 360, 20, 10);
  EXPECT_LT(nightSky[0] + nightSky[1] + nightSky[2], 60);
  for (std::uint32_t top : {0u, 360u}) {
    const auto lake = mean(picture, 20, top + 250, 200, 100);
    EXPECT_GT(lake[2], lake[0] + 60) << "the lake at " << top;
  }
  const auto cliffByDay = mean(picture, 560, 200, 340, 150);
  const auto cliffByNight = mean(picture, 560, 560, 340, 150);
  EXPECT_GT(cliffByDay[0], 2 * cliffByNight[0]);

  golden::expectMatches(picture, kGolden, kTolerance, kLook);
}

}  // namespace
