/*
 * Checks, on a real GL context, how the engine sizes its window scene to the main scene, fits the
 * composition into the window with a scale and centring bars, and maps screen positions back into
 * the scene. SetUp gives each test a fresh engine attached to a test window, then sets the static
 * GL flag. TearDown releases the engine and then clears the flag. composite() replays the
 * end-of-frame steps: render the main scene, wrap its texture in an image, draw that into the
 * window scene and render it. windowPixel() then reads the result back from the default
 * framebuffer.
 */
#include <gtest/gtest.h>

#include "orvane/Image.h"
#include "orvane/Orvane.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/platform/GL.h"
#include "support/GLTestContext.h"

namespace orvane {
namespace {

using test::kWindowHeight;
using test::kWindowWidth;
using test::Rgba;

class OrvaneGLTest : public test::GLTest {
 protected:
  void SetUp() override {
    test::GLTest::SetUp();
    app = std::make_unique<Orvane>();
    app->setWindow(&window);
    // The flag is set only after construction, so the engine builds its scenes with it off; the
    // first test checks the state this leaves.
    Orvane::gl = true;
  }
  void TearDown() override {
    // The engine is released while the flag is still on, and the next test's construction sees it
    // off again.
    app.reset();
    Orvane::gl = false;
  }
  // The composition as the engine makes it at the end of a frame.
  void composite() {
    app->scene->render();
    app->sceneImage->fromGLTexture(app->scene->get_width(), app->scene->get_height(), app->scene->get_glTexture());
    // Clearing first lets the window scene's background show as the bars around the composition.
    app->internalScene->clear();
    app->internalScene->draw2DFlipped(app->sceneImage);
    app->internalScene->render();
  }
  // A pixel of the window, y counted from the top.
  static Rgba windowPixel(int x, int y) {
    unsigned char rgba[4] = {};
    // ReadPixels reads from the bound framebuffer, so the window's framebuffer is bound for the
    // read.
    platform::gles.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows count from the bottom, so with a window 100 high, y 0 reads row 99.
    platform::gles.ReadPixels(x, kWindowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Puts the renderer's own target back so that later draws are not sent to the window.
    Renderer::rebindCurrentTarget();
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }
  static std::array<GLint, 4> viewport() {
    std::array<GLint, 4> box{};
    // GL reports the viewport as x, y, width, height, with y counted from the bottom.
    platform::gles.GetIntegerv(GL_VIEWPORT, box.data());
    return box;
  }

  test::TestWindow window;
  std::unique_ptr<Orvane> app;
};

TEST_F(OrvaneGLTest, TheEngineScenesStartAsOneByOneWithoutGL) {
  EXPECT_EQ(app->internalScene->get_width(), 1);
  EXPECT_EQ(app->scene->get_height(), 1);
  EXPECT_TRUE(app->internalScene->isInternalScene());
  EXPECT_TRUE(app->scene->isMainScene());
  EXPECT_FALSE(app->scene->glFrameBuffer);
  EXPECT_EQ(app->sceneImage->width, 0u);
  EXPECT_EQ(app->get_fps(), 60);
}

TEST_F(OrvaneGLTest, SizingTheEngineSceneSizesTheWindowSceneAndTheWindowFirst) {
  app->scene->setup2D(50, 20, Color(0xFF000000u));
  EXPECT_EQ(app->internalScene->get_width(), 50);
  EXPECT_EQ(app->internalScene->get_height(), 20);
  ASSERT_FALSE(window.resizes.empty());
  EXPECT_EQ(window.resizes.back(), std::make_pair(50, 20));
  // In the 200 by 100 window, the viewport below is centred: x = (200 − 50) / 2 = 75 and y = (100
  // − 20) / 2 = 40.
  EXPECT_TRUE(app->scene->firstActivation);
  // A fixed scale of 1 centres the composition.
  EXPECT_EQ(viewport(), (std::array<GLint, 4>{75, 40, 50, 20}));

  // The window scene takes the window's shape for a missing side.
  app->internalScene->setDimensions(0, 50);
  // A 200 by 100 window has a 2:1 shape, so a height of 50 gives a width of 100.
  EXPECT_EQ(app->internalScene->get_width(), 100);
  app->internalScene->setDimensions(0, 0);
  EXPECT_EQ(app->internalScene->get_width(), kWindowWidth);
  EXPECT_EQ(app->internalScene->get_height(), kWindowHeight);
}

TEST_F(OrvaneGLTest, AFittedCompositionIsScaledAndCentredWithBars) {
  app->internalScene->backgroundColor = std::make_shared<Color>(0xFF0000FFu);
  app->scene->setup2D(50, 20, Color(0xFF00FF00u));
  // A scale of 0 asks for a fitted scale, which the resize then computes.
  app->viewportScale = 0;
  app->onWindowResize(kWindowWidth, kWindowHeight);
  EXPECT_EQ(app->getActualScale(), 4);  // min(200 / 50, 100 / 20)
  app->scene->clear();
  app->scene->fillRect(Rectangle(0, 0, 1, 1), Color(0xFFFF0000u));
  app->scene->fillRect(Rectangle(49, 19, 1, 1), Color(0xFFFFFFFFu));
  composite();
  // At scale 4 the composition is 200 by 80, so rows 0 to 9 and 90 to 99 are the blue bars.
  EXPECT_EQ(windowPixel(0, 0), (Rgba{0, 0, 255, 255})) << "bar";
  EXPECT_EQ(windowPixel(199, 95), (Rgba{0, 0, 255, 255})) << "bar";
  // Scene pixel (0, 0) covers window x 0 to 3 and y 10 to 13; x 4 already belongs to the green
  // scene pixel (1, 0).
  EXPECT_EQ(windowPixel(0, 10), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(windowPixel(3, 13), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(windowPixel(4, 10), (Rgba{0, 255, 0, 255}));
  // Scene pixel (49, 19) covers window x 196 to 199 and y 86 to 89.
  EXPECT_EQ(windowPixel(199, 89), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(windowPixel(196, 86), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(windowPixel(195, 86), (Rgba{0, 255, 0, 255}));

  // Worked with scale 4 and a top bar of 10: x 100 / 4 = 25, y (50 − 10) / 4 = 10, and y 10 is
  // scene row 0.
  EXPECT_DOUBLE_EQ(app->screenToSceneX(100), 25);
  EXPECT_DOUBLE_EQ(app->screenToSceneY(50), 10);
  EXPECT_DOUBLE_EQ(app->screenToSceneY(10), 0);
  EXPECT_EQ(test::glError(), 0u);
}

TEST_F(OrvaneGLTest, ASnappedScaleNeverDropsToZero) {
  app->scene->setup2D(300, 150, Color(0xFF000000u));
  app->viewportScale = 0;
  app->viewportScaleSnap = true;
  // The fitted scale is min(200 / 300, 100 / 150) = 2/3; snapping would floor it to 0, but it
  // stays at 1.
  app->onWindowResize(kWindowWidth, kWindowHeight);
  EXPECT_EQ(app->getActualScale(), 1);
  // At scale 1 the 300 wide scene is centred at (200 − 300) / 2 = −50, so screen x 0 is scene x
  // 50.
  EXPECT_DOUBLE_EQ(app->screenToSceneX(0), 50);

  app->viewportScaleSnap = false;
  app->onWindowResize(kWindowWidth, kWindowHeight);
  EXPECT_NEAR(app->getActualScale(), 2.0 / 3.0, 1e-12);
}

TEST_F(OrvaneGLTest, AResizeBeforeTheContextDoesNothing) {
  Orvane::gl = false;
  app->scene->setup2D(50, 20, Color(0xFF000000u));
  app->viewportScale = 0;
  // With no GL context the resize leaves the scale at its starting value of 1.
  app->onWindowResize(kWindowWidth, kWindowHeight);
  EXPECT_EQ(app->getActualScale(), 1);
}

}  // namespace
}  // namespace orvane
