// Whole frames on real pixels: the start-up screen and then the game's frame
// composited into the (offscreen) window, letter-boxed.
#include <gtest/gtest.h>

#include <memory>

#include "orvane/Orvane.h"
#include "orvane/Rectangle.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/platform/GL.h"
#include "orvane/screens/BaseScreen.h"
#include "support/GLTestContext.h"

namespace orvane {
namespace {

using test::kWindowHeight;
using test::Rgba;

// Expected window colours: black bars outside the composited frame, the game's blue backdrop, its
// white mark and the red start-up screen.
constexpr Rgba kBar{0, 0, 0, 255};
constexpr Rgba kBackdrop{0, 0, 255, 255};
constexpr Rgba kMark{255, 255, 255, 255};
constexpr Rgba kScreen{255, 0, 0, 255};

// A 50 by 20 game on a blue backdrop that marks its top-left pixel white.
class MarkingGame : public Orvane {
 public:
  void initialize() override {
    scene->setup2D(50, 20, Color(0xFF0000FFu));
    // A scale of 0 leaves the scale to be fitted to the window, while a positive value fixes it.
    viewportScale = scaleToUse;
  }
  // A single scene pixel at the top-left, so its size in the window shows the scale in use.
  void loop() override { scene->fillRect(Rectangle(0, 0, 1, 1), Color(0xFFFFFFFFu)); }
  std::int32_t scaleToUse = 0;
};

// A start-up screen that shows red for two frames.
class RedScreen : public screens::BaseScreen {
 public:
  bool initialize() override {
    scene = std::make_shared<Scene>(50, 20);
    scene->setup2D(50, 20, Color(0xFFFF0000u));
    return true;
  }
  // Returns true on the second run, which ends the screen.
  bool run() override { return ++runs == 2; }
  int runs = 0;
};

class OrvaneFrameGLTest : public test::GLTest {
 protected:
  void SetUp() override {
    test::GLTest::SetUp();
    app = std::make_unique<MarkingGame>();
    app->setWindow(&window);
    // Preloading is marked done before any frame, so the first frames go straight into the
    // start-up states.
    app->onPreloadComplete();
    context.gl = true;
  }
  void TearDown() override {
    app.reset();
    // Orvane::gl is static, so it is cleared for the next test.
    Orvane::gl = false;
  }
  void frame() { app->render(context); }
  // Reads one pixel of the window's default framebuffer. GL counts rows from the bottom, hence the
  // flipped y, and the renderer's current target is bound again afterwards so later frames draw
  // where they did before.
  static Rgba windowPixel(int x, int y) {
    unsigned char rgba[4] = {};
    platform::gles.BindFramebuffer(GL_FRAMEBUFFER, 0);
    platform::gles.ReadPixels(x, kWindowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    Renderer::rebindCurrentTarget();
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }

  test::TestWindow window;  // 200 by 100
  std::unique_ptr<MarkingGame> app;
  platform::RenderContext context;
};

TEST_F(OrvaneFrameGLTest, TheScreenAndThenTheGameAreShownFittedBetweenBars) {
  app->splash = std::make_shared<RedScreen>();
  while (app->orvaneFrame != "screenRun") frame();
  frame();
  // Scale min(200 / 50, 100 / 20) = 4: 200 by 80 at (0, 10).
  EXPECT_EQ(windowPixel(100, 5), kBar);
  EXPECT_EQ(windowPixel(100, 50), kScreen);
  EXPECT_EQ(windowPixel(0, 10), kScreen);
  frame();
  EXPECT_EQ(app->orvaneFrame, "run");
  // (199, 89) is the last window pixel of the 200 by 80 area.
  EXPECT_EQ(windowPixel(199, 89), kScreen) << "the screen's last frame is still shown";
  EXPECT_EQ(windowPixel(100, 95), kBar);

  frame();
  EXPECT_EQ(windowPixel(100, 5), kBar);
  // Row 94 lies below the area, which ends at 10 + 80 = 90.
  EXPECT_EQ(windowPixel(100, 94), kBar);
  EXPECT_EQ(windowPixel(100, 50), kBackdrop);
  EXPECT_EQ(windowPixel(0, 10), kMark);
  // Scale 4 turns the one-pixel mark into 4 by 4 window pixels, from (0, 10) to (3, 13), so (4,
  // 10) already shows the backdrop.
  EXPECT_EQ(windowPixel(3, 13), kMark);
  EXPECT_EQ(windowPixel(4, 10), kBackdrop);
  EXPECT_EQ(test::glError(), 0u);
}

TEST_F(OrvaneFrameGLTest, AFixedScaleIsCentredWhateverTheWindow) {
  app->scaleToUse = 2;
  while (app->orvaneFrame != "run") frame();
  frame();
  // 100 by 40 at (50, 30).
  EXPECT_EQ(windowPixel(49, 50), kBar);
  EXPECT_EQ(windowPixel(150, 50), kBar);
  EXPECT_EQ(windowPixel(100, 29), kBar);
  EXPECT_EQ(windowPixel(100, 70), kBar);
  // At scale 2 the mark covers (50, 30) to (51, 31).
  EXPECT_EQ(windowPixel(50, 30), kMark);
  EXPECT_EQ(windowPixel(51, 31), kMark);
  EXPECT_EQ(windowPixel(52, 30), kBackdrop);
  // (149, 69) is the area's last pixel and still belongs to it.
  EXPECT_EQ(windowPixel(149, 69), kBackdrop);
}

}  // namespace
}  // namespace orvane
