// The game and loading scenes with a real GL context: the render targets
// they make, and what the loading scene shows.

#include <gtest/gtest.h>

#include "orvane/Entity.h"
#include "orvane/Orvane.h"
#include "orvane/pieces/Attrib.h"
#include "orvane/platform/GL.h"
#include "scenes/Scene_Loading.h"
#include "src/scenes/GameSceneFixture.h"
#include "support/GLTestContext.h"

namespace {

using orvane::test::Rgba;

// Runs the game-scene cases against a real GL context. SetUp turns Orvane::gl on and swaps the
// static texture atlas for a plain white 64 by 64 image; TearDown undoes both after the base has
// torn the scene down.
class GameSceneGLTest : public GameSceneTestOf<orvane::test::GLTest> {
 protected:
  void SetUp() override {
    GameSceneTestOf<orvane::test::GLTest>::SetUp();
    orvane::Orvane::gl = true;
    // The atlas is shared by every test, so the one in place is kept and put back in TearDown, or
    // later tests would draw from the white image.
    savedAtlas_ = Textures::textures;
    Textures::textures = orvane::test::solidImage(64, 64, 0xFFFFFFFFu);
  }
  void TearDown() override {
    GameSceneTestOf<orvane::test::GLTest>::TearDown();
    Textures::textures = savedAtlas_;
    orvane::Orvane::gl = false;
  }
  // How many pixels of the rectangle of the read-back scene are near the
  // colour (0xRRGGBB).
  static int pixelsNear(const orvane::Image& shot, int x0, int y0, int w, int h, std::uint32_t rgb) {
    int n = 0;
    // For 0x77FFFF this gives r 0x77, g 255 and b 255; alpha is never compared.
    const int r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        Rgba p = orvane::test::pixelOf(shot, x, y);
        // A pixel counts when each of its three channels is within 15 of the wanted one.
        if (std::abs(p[0] - r) < 16 && std::abs(p[1] - g) < 16 && std::abs(p[2] - b) < 16) ++n;
      }
    }
    return n;
  }

 private:
  std::shared_ptr<orvane::Image> savedAtlas_;
};

TEST_F(GameSceneGLTest, TheForegroundTargetHasTheScenesSizeAndIsSampledUpsideDown) {
  auto game = playing();
  ASSERT_TRUE(game->foregroundScene);
  EXPECT_EQ(game->foregroundScene->get_width(), 900);
  EXPECT_EQ(game->foregroundScene->get_height(), 360);
  EXPECT_EQ(game->foregroundImage->width, 900u);
  EXPECT_EQ(game->foregroundImage->height, 360u);
  // The foreground entity shows the very texture the scene renders into.
  EXPECT_EQ(orvane::platform::glName(game->foregroundImage->textureLocation),
            orvane::platform::glName(game->foregroundScene->get_glTexture()));
  EXPECT_NE(orvane::platform::glName(game->foregroundScene->get_glTexture()), 0u);
  auto clip = game->foregroundEntity->getAttrib("texClip");
  ASSERT_TRUE(clip);
  std::vector<double> expected;
  // Six copies of a clip at y 360 with height -360: the negative height reads the 900 by 360
  // target from bottom to top.
  for (int i = 0; i < 6; ++i) expected.insert(expected.end(), {0, 360, 900, -360});
  EXPECT_EQ(std::vector<double>(clip->value->begin(), clip->value->end()), expected);
  EXPECT_EQ(game->foregroundEntity->layer, 12);
  EXPECT_TRUE(game->foregroundEntity->isTransparent);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(orvane::test::glError(), 0u);
}

TEST_F(GameSceneGLTest, TheLoadingSceneShowsItsProgressLeftOfTheTitle) {
  main.showLoadingScene(main.scene);
  frame();
  EXPECT_EQ(orvane::test::glError(), 0u);
  // "1%" in 0x77FFFF ends 10 pixels left of the centre; "Generating..." in
  // white starts 10 pixels right of it.
  std::shared_ptr<orvane::Image> shot = main.scene->toImage();
  // With the scene 900 wide the centre is x 450, so 390 to 440 holds the end of the progress text.
  EXPECT_GT(pixelsNear(*shot, 390, 150, 50, 40, 0x77FFFF), 20);
  EXPECT_EQ(pixelsNear(*shot, 460, 150, 200, 40, 0x77FFFF), 0);
  EXPECT_GT(pixelsNear(*shot, 460, 150, 200, 40, 0xFFFFFF), 50);
  // Nothing of the progress colour lies further left or right of the text.
  EXPECT_EQ(pixelsNear(*shot, 0, 150, 380, 40, 0x77FFFF), 0);
}

}  // namespace
