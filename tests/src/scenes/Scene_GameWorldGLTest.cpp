// The world pass drawn for real: the chunks go through the foreground target
// and its window-sized quad into the scene's target, at the zoom. Every
// texture of the atlas is white here, so a block shows as a lit square
// against the target's blue.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orvane/Image.h"
#include "orvane/Mathz.h"
#include "src/scenes/WorldPassFixture.h"
#include "support/GLTestContext.h"

namespace {

using orvane::test::Rgba;

// The offscreen context of the GL tests, for a fixture of another family.
class GLContext : public orvane::test::GLTest {
 public:
  using GLTest::SetUp;
  void TestBody() override {}
};

class WorldPassGLTest : public GameSceneTestBase {
 protected:
  static constexpr Rgba kBlue{0, 0, 255, 255};

  void SetUp() override {
    context_.SetUp();
    GameSceneTestBase::SetUp();
    random.set({0.5});
    Textures::textures = orvane::test::solidImage(Textures::kAtlasSize, Textures::kAtlasSize, 0xFFFFFFFFu);
    setUpDrawing(*game);
    // As the scene's resize does: the foreground target's image, sampled
    // upside down.
    const double width = Main::screenWidth, height = Main::screenHeight;
    game->foregroundImage = std::make_shared<orvane::Image>();
    game->foregroundImage->fromScene(*game->foregroundScene);
    game->foregroundEntity->setTextureBuffer("texture", game->foregroundImage);
    std::vector<double> clip{0, height, width, -height};
    game->foregroundEntity->setAttrib("texClip", orvane::Mathz::repeatArray(clip, 6));
    game->foregroundEntity->setUniform("texSize", {width, height});
    target->setup2D(Main::screenWidth, Main::screenHeight, orvane::Color(0xFF0000FFu));
    game->paused = true;  // the zoom holds still
  }

  std::shared_ptr<orvane::Image> draw(double zoom) {
    game->screenZoom = zoom;
    ++main.tick;
    target->clear();
    game->renderWorld();
    return target->toImage();
  }

 private:
  GLContext context_;
};

TEST_F(WorldPassGLTest, ABlockShowsWhereTheViewPutsItAndZoomsAboutTheCentre) {
  // In the sky 1.5 blocks right of the view's centre and 3 to 4 above it:
  // pixels 474 to 489 across and 116 to 131 down at zoom 1.
  world->setFG(22, 203, "stone", false);
  struct Case {
    double zoom;
    int left, right, top, bottom;  // the block's pixels, inclusive
  };
  for (const Case& c : {Case{1, 474, 489, 116, 131}, Case{2, 498, 529, 52, 83}}) {
    SCOPED_TRACE(c.zoom);
    auto picture = draw(c.zoom);
    const int middleX = (c.left + c.right) / 2, middleY = (c.top + c.bottom) / 2;
    for (const auto& [x, y] : {std::pair{c.left, c.top}, {c.right, c.bottom}, {middleX, middleY}}) {
      EXPECT_NE(orvane::test::pixelOf(*picture, x, y), kBlue) << x << ", " << y;
    }
    for (const auto& [x, y] : {std::pair{c.left - 1, middleY}, {c.right + 1, middleY}, {middleX, c.top - 1},
                               {middleX, c.bottom + 1}}) {
      EXPECT_EQ(orvane::test::pixelOf(*picture, x, y), kBlue) << x << ", " << y;
    }
  }
  EXPECT_EQ(orvane::test::glError(), 0u);
}

}  // namespace
