// The sky drawn into a small target and read back: the gradient's colours at
// the top and bottom edges, and the stars out only at night.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "app/Main.h"
#include "app/Textures.h"
#include "orvane/AssetManager.h"
#include "orvane/Image.h"
#include "orvane/Scene.h"
#include "orvane/platform/Png.h"
#include "scenes/Scene_Sky.h"
#include "src/app/TexturesFixture.h"
#include "support/GLTestContext.h"

namespace {

using orvane::test::pixelOf;
using orvane::test::Rgba;

constexpr int kWidth = 180, kHeight = 72;

class SkyGLTest : public orvane::test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    textures_fixture::resetTextures();
    savedWidth_ = Main::screenWidth;
    savedHeight_ = Main::screenHeight;
    Main::screenWidth = kWidth;
    Main::screenHeight = kHeight;
    auto stars = std::make_shared<orvane::Image>();
    stars->fromData(orvane::platform::Png::decode(
        textures_fixture::readFile(std::string(STONEWICK_SOURCE_DIR) + "/assets/images/stars.png")));
    orvane::AssetManager::images["stars"] = stars;
    // An atlas without entries: no sun, moons or clouds, only the gradient
    // and the stars.
    Textures::textures = orvane::test::solidImage(16, 16, 0);
    scene->setup2D(kWidth, kHeight, orvane::Color(0xFF000000u));
    sky = scenes::Scene_Base::create<scenes::Scene_Sky>("menuSky", scene, &weather);
    sky->menu = true;
    sky->reloadClouds();
    sky->resize();
  }
  void TearDown() override {
    textures_fixture::resetTextures();
    Main::screenWidth = savedWidth_;
    Main::screenHeight = savedHeight_;
  }
  std::shared_ptr<orvane::Image> drawAt(double timeOfDay) {
    weather.timeOfDay = timeOfDay;
    sky->logic();
    scene->render();
    return scene->toImage();
  }

  WeatherAndTime weather;
  std::shared_ptr<orvane::Scene> scene = std::make_shared<orvane::Scene>(1, 1);
  std::shared_ptr<scenes::Scene_Sky> sky;

 private:
  std::int32_t savedWidth_ = 0, savedHeight_ = 0;
};

// The number of near-black pixels and the brightest channel of any pixel.
std::pair<int, int> darkAndBrightest(const orvane::Image& image) {
  int dark = 0, best = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Rgba p = pixelOf(image, x, y);
      int bright = std::max({p[0], p[1], p[2]});
      if (bright < 16) ++dark;
      best = std::max(best, bright);
    }
  }
  return {dark, best};
}

TEST_F(SkyGLTest, NoonShowsTheGradientAloneAndTheNightShowsStars) {
  auto noon = drawAt(25);
  EXPECT_RGBA_NEAR(pixelOf(*noon, kWidth / 2, 0), (Rgba{149, 212, 255, 255}), 4);
  EXPECT_RGBA_NEAR(pixelOf(*noon, kWidth / 2, kHeight - 1), (Rgba{170, 255, 255, 255}), 4);
  // A row of the gradient is one colour: no star shows through by day.
  for (int y : {0, kHeight / 2, kHeight - 1}) {
    Rgba first = pixelOf(*noon, 0, y);
    for (int x = 1; x < kWidth; ++x) EXPECT_RGBA_NEAR(pixelOf(*noon, x, y), first, 1);
  }

  auto night = drawAt(70);
  auto [dark, brightest] = darkAndBrightest(*night);
  EXPECT_GT(dark, kWidth * kHeight / 2) << "a black sky around the stars";
  EXPECT_GT(brightest, 128) << "stars";
}

}  // namespace
