// The start-up logo on real pixels: every cell and every strip texel lands
// where the layout puts it, in the colour of its swatch.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "orvane/AssetManager.h"
#include "orvane/Image.h"
#include "orvane/Orvane.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "orvane/platform/Clock.h"
#include "orvane/platform/MainThreadQueue.h"
#include "orvane/screens/SplashScreen.h"
#include "support/GLTestContext.h"
#include "support/DrainUntil.h"
#include "support/SourceAssets.h"

namespace orvane::screens {
namespace {

using test::Rgba;

Rgba opaque(std::uint32_t rgb) { return {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF), 255}; }

class SplashScreenGLTest : public test::GLTest {
 protected:
  void SetUp() override {
    test::GLTest::SetUp();
    test::embedSourceFile(SplashScreen::kImagePath);
    test::embedSourceFile(SplashScreen::kSoundPath);
    previousClock = platform::Clock::setSource([this] { return clock; });
    app.setWindow(&window);
    app.scene->setup2D(900, 360, Color(0xFF011F2Du));
    splash.loadAssets();
    testsupport::drainUntil([] { return AssetManager::numImagesLoaded >= AssetManager::numImages; });
    ASSERT_EQ(splash.splashImage->width, 236u);
    splash.initialize();
  }
  void TearDown() override {
    platform::Clock::setSource(previousClock);
    AssetManager::images.clear();
    AssetManager::sounds.clear();
  }
  // The screen's frame `ms` after its start, as the engine draws it.
  std::shared_ptr<Image> frameAt(std::int32_t ms) {
    clock = 1000 + ms;
    splash.scene->clear();
    splash.run();
    splash.scene->render();
    return splash.scene->toImage();
  }
  // The scene pixel at the middle of grid point (x, y) of the 280 by 72
  // logo grid, drawn twice enlarged about the middle of the 900 by 360 scene.
  static Rgba at(const Image& shot, double x, double y) {
    return test::pixelOf(shot, static_cast<int>((x - 140) * 2 + 450), static_cast<int>((y - 30) * 2 + 180));
  }

  test::TestWindow window;
  Orvane app;
  SplashScreen splash;
  std::int32_t clock = 1000;
  platform::Clock::Source previousClock;
};

TEST_F(SplashScreenGLTest, EachCellShowsItsSwatchAndEachStripItsFrame) {
  auto shot = frameAt(2200);  // tick 80: the logo is in, the strips fully shown
  ASSERT_NEAR(splash.tick, 80, 1e-9);
  const QuadPoolEntity& pool = *splash.splashQuadPool;
  Image& sheet = *splash.splashImage;
  int mismatches = 0;
  for (int j = 0; j < 18; ++j) {
    for (int i = 0; i < 70; ++i) {
      std::size_t clip = static_cast<std::size_t>(j * 70 + i) * 24;
      Rgba expected = opaque(sheet.getPixel((*pool.clip)[clip] + 1, (*pool.clip)[clip + 1] + 1));
      // Away from the strips, which cover rows 0 to 2 in the middle.
      if (j <= 2 && i >= 14 && i < 59) continue;
      if (at(*shot, 4 * i + 2, 4 * j + 2) != expected && ++mismatches < 5) {
        ADD_FAILURE() << "cell " << i << "," << j;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);

  struct Strip {
    double x, clipX, width;
  };
  for (Strip s : {Strip{58, 70, 54}, Strip{112, 124, 62}, Strip{174, 186, 50}}) {
    for (int v = 0; v < 10; ++v) {
      for (int u = 0; u < s.width; ++u) {
        if (sheet.getPixels(Rectangle(s.clipX + u, v, 1, 1))[0] != 255) continue;  // transparent texel
        ASSERT_EQ(at(*shot, s.x + u + 0.5, 2 + v + 0.5), opaque(sheet.getPixel(s.clipX + u, v)))
            << "strip at " << s.x << ", texel " << u << "," << v;
      }
    }
  }
}

TEST_F(SplashScreenGLTest, TheFirstFrameShowsOnlyTheFirstStripFaded) {
  auto shot = frameAt(0);
  Image& sheet = *splash.splashImage;
  int lit = 0;
  for (int y = 0; y < 360; ++y) {
    for (int x = 0; x < 900; ++x) {
      Rgba p = test::pixelOf(*shot, x, y);
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      ++lit;
      // Inside the first strip: 54 by 10 grid points at (58, 2).
      ASSERT_GE(x, (58 - 140) * 2 + 450);
      ASSERT_LT(x, (112 - 140) * 2 + 450);
      ASSERT_GE(y, (2 - 30) * 2 + 180);
      ASSERT_LT(y, (12 - 30) * 2 + 180);
      // Frame 3 of its fade, over black.
      int u = static_cast<int>(std::floor((x - 450) / 2.0)) + 140 - 58;
      int v = static_cast<int>(std::floor((y - 180) / 2.0)) + 30 - 2;
      auto argb = sheet.getPixels(Rectangle(70 + u, 30 + v, 1, 1));
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(p[c], argb[c + 1] * argb[0] / 255.0, 1) << x << "," << y;
    }
  }
  EXPECT_GT(lit, 0);
}

TEST_F(SplashScreenGLTest, TheLogoFillsItsPlaceAndNothingAboveIt) {
  // The 70 by 18 cells of 8 pixels each lie centred, 560 by 144 at (170,
  // 120), with the strips inside their top rows; the rest stays black.
  for (std::int32_t ms : {2200, 3000}) {
    auto shot = frameAt(ms);
    int inside = 0, outside = 0;
    for (int y = 0; y < 360; ++y) {
      for (int x = 0; x < 900; ++x) {
        Rgba p = test::pixelOf(*shot, x, y);
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
        bool logo = x >= 170 && x < 730 && y >= 120 && y < 264;
        (logo ? inside : outside) += 1;
      }
    }
    EXPECT_GT(inside, 10000) << ms << " ms";
    EXPECT_EQ(outside, 0) << ms << " ms";
  }
}

}  // namespace
}  // namespace orvane::screens
