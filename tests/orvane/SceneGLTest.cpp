/*
 * Runs Scene against a real GL context. A scene set up with setup2D clears to its background on
 * first render. fillRect and draw2D blend premultiplied colour into its target. Draw queues put
 * opaque entities in layer order ahead of transparent ones. toImage copies pixels back with the
 * bottom row first. pixelAt reads the scene's target and pixelOf reads a copied Image. The tests
 * also check that the GL error flag stays clear and that isImageDirty, firstActivation and the
 * current scene change only when they should.
 */
#include <gtest/gtest.h>

#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "support/GLTestContext.h"

namespace orvane {
namespace {

using test::pixelAt;
using test::pixelOf;
using test::Rgba;

// Each scene is built at 1×1 and sized by setup2D, so the target's size comes only from the
// arguments passed here.
class SceneGLTest : public test::GLTest {
 protected:
  // A 2D target of 8 × 4 on opaque black.
  std::shared_ptr<Scene> target(int width = 8, int height = 4, std::uint32_t background = 0xFF000000u) {
    auto scene = std::make_shared<Scene>(1, 1);
    scene->setup2D(width, height, Color(background));
    return scene;
  }
};

TEST_F(SceneGLTest, FirstRenderClearsToTheBackgroundEvenWithAnEmptyQueue) {
  auto scene = target(8, 4, 0xFF204080u);
  scene->render();
  // Both opposite corners are checked, so the clear must cover the whole target and not just one
  // pixel.
  EXPECT_EQ(pixelAt(*scene, 0, 0), (Rgba{0x20, 0x40, 0x80, 0xFF}));
  EXPECT_EQ(pixelAt(*scene, 7, 3), (Rgba{0x20, 0x40, 0x80, 0xFF}));
  EXPECT_EQ(test::glError(), 0u);
}

TEST_F(SceneGLTest, ReadBackRowsComeBottomFirstAndARectangleReadsOnlyTheOverlap) {
  auto scene = target(8, 4);
  scene->fillRect(Rectangle(0, 0, 8, 1), Color(0xFFFF0000u));  // top row red
  auto whole = scene->toImage();
  ASSERT_EQ(whole->width, 8u);
  ASSERT_EQ(whole->height, 4u);
  // Row 0 of the copy is the target's bottom row.
  const auto& bytes = whole->data->rgba();
  // bytes[0] is the first pixel of the copy's row 0, which is the target's bottom row and still
  // black. Row 3 starts at byte 3 * 8 * 4 = 96 and is the red top row.
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[(3 * 8) * 4], 255);
  // A full read-back becomes the cached image itself (same pointer) and clears isImageDirty.
  EXPECT_EQ(whole, scene->get_image()) << "a whole read-back refreshes the cached image";
  EXPECT_FALSE(scene->isImageDirty);

  // The rectangle 6, -2, 10, 3 is clipped to the target. x runs from 6 to 8, giving width 2, and y
  // runs from 0 to 1, giving height 1, so only the two top-right red pixels come back.
  auto part = scene->toImage(Rectangle(6, -2, 10, 3));
  EXPECT_EQ(part->width, 2u);
  EXPECT_EQ(part->height, 1u);
  // A partial read makes a new Image and leaves the cache alone.
  EXPECT_NE(part, scene->get_image());
  EXPECT_EQ(pixelOf(*part, 0, 0), (Rgba{255, 0, 0, 255}));
}

TEST_F(SceneGLTest, SizeChangeRebuildsTheTargetAtItsNextActivation) {
  auto scene = target(8, 4);
  scene->render();
  const platform::GLTexture before = scene->get_glTexture();
  // setDimensions only marks the scene for a first activation; the old texture survives until
  // then.
  scene->setDimensions(16, 2);
  EXPECT_TRUE(scene->firstActivation);
  EXPECT_EQ(scene->get_glTexture(), before) << "nothing is rebuilt before the next activation";
  // clear().render() activates the scene again, which rebuilds the target at 16×2 with a new
  // texture.
  scene->clear().render();
  EXPECT_NE(scene->get_glTexture(), before);
  auto image = scene->toImage();
  EXPECT_EQ(image->width, 16u);
  EXPECT_EQ(image->height, 2u);
  // The far corner of the new size (15, 1) exists and holds the background, so the rebuild used
  // the new dimensions.
  EXPECT_EQ(pixelOf(*image, 15, 1), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(test::glError(), 0u);
}

TEST_F(SceneGLTest, RenderWithoutClearKeepsThePixels) {
  auto scene = target(4, 4);
  scene->fillRect(Rectangle(0, 0, 2, 2), Color(0xFF00FF00u));
  scene->fillRect(Rectangle(2, 2, 2, 2), Color(0xFF0000FFu));
  // Each fillRect is visible without a render, and the second one leaves the first one's pixels in
  // place.
  EXPECT_EQ(pixelAt(*scene, 0, 0), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(pixelAt(*scene, 3, 3), (Rgba{0, 0, 255, 255}));
  // Only clear followed by render brings back the background.
  scene->clear().render();
  EXPECT_EQ(pixelAt(*scene, 0, 0), (Rgba{0, 0, 0, 255}));
}

TEST_F(SceneGLTest, FillRectBlendsPremultipliedAndReplaceOverwrites) {
  auto scene = target(4, 1, 0xFF000000u);
  // Half-transparent white over black is grey, not white.
  scene->fillRect(Rectangle(0, 0, 2, 1), Color(0x80FFFFFFu));
  Rgba grey = pixelAt(*scene, 0, 0);
  // Alpha 0x80 is about half, so white over black gives about 128 grey; the tolerance of 1 allows
  // for rounding.
  EXPECT_RGBA_NEAR(grey, (Rgba{128, 128, 128, 255}), 1);

  // Replacing writes the rectangle's colour and alpha as they are, in the
  // premultiplied form targets hold.
  scene->fillRect(Rectangle(1, 0, 2, 1), Color(0x80FF0000u), 0, true);
  auto image = scene->toImage();
  // The replaced pixel stores red multiplied by its half alpha, about 128, 0, 0 with alpha 128,
  // instead of being blended with the grey below it.
  EXPECT_RGBA_NEAR(pixelOf(*image, 1, 0), (Rgba{128, 0, 0, 128}), 1);
  EXPECT_EQ(image->getPixel(2, 0), 0xFF0000u);
  // Pixel 0 lies left of the replaced rectangle, which starts at x 1, so it keeps exactly the
  // earlier grey.
  EXPECT_RGBA_NEAR(pixelOf(*image, 0, 0), grey, 0);
  EXPECT_EQ(pixelOf(*image, 3, 0), (Rgba{0, 0, 0, 255}));

  // And without replace, blending again.
  scene->fillRect(Rectangle(3, 0, 1, 1), Color(0xFF00FF00u));
  EXPECT_EQ(pixelAt(*scene, 3, 0), (Rgba{0, 255, 0, 255}));
}

TEST_F(SceneGLTest, Draw2DPlacesClipsAndFlips) {
  // A 2 × 2 source: red, green over blue, white.
  auto source = std::make_shared<Image>(2, 2);
  source->setPixel(0, 0, 0xFFFF0000u).setPixel(1, 0, 0xFF00FF00u);
  source->setPixel(0, 1, 0xFF0000FFu).setPixel(1, 1, 0xFFFFFFFFu);
  auto scene = target(8, 4);

  Draw2DOptions at;
  at.position = Point(1, 1);
  scene->draw2D(source, at);
  // position puts the source's pixel 0, 0 at target 1, 1, so the white source pixel lands at 2, 2
  // and the target's pixel 0, 0 stays black.
  EXPECT_EQ(pixelAt(*scene, 1, 1), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(*scene, 2, 2), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(pixelAt(*scene, 0, 0), (Rgba{0, 0, 0, 255}));

  Draw2DOptions flipped;
  flipped.position = Point(4, 0);
  flipped.flipY = true;
  scene->draw2D(source, flipped);
  // With flipY, the top target row shows the source's bottom row: blue at 4, 0, and green from the
  // source's top right at 5, 1.
  EXPECT_EQ(pixelAt(*scene, 4, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(pixelAt(*scene, 5, 1), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(scene->draw2DEntity->getAttrib("texClip")->value->at(1), 2.0);
  EXPECT_EQ(scene->draw2DEntity->getAttrib("texClip")->value->at(3), -2.0);

  Draw2DOptions clipped;
  clipped.position = Point(6, 2);
  clipped.clip = Rectangle(1, 0, 1, 2);  // the right column, scaled up 2×
  clipped.scale = 2;
  scene->draw2D(source, clipped);
  // At scale 2 each source pixel covers 2×2 target pixels, so the clip's green top pixel fills
  // columns 6 and 7 in rows 2 and 3. The white pixel below it would start at row 4, which is
  // outside the 4-row target.
  EXPECT_EQ(pixelAt(*scene, 7, 2), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(pixelAt(*scene, 6, 3), (Rgba{0, 255, 0, 255}));

  Draw2DOptions tinted;
  tinted.position = Point(0, 3);
  tinted.clip = Rectangle(1, 1, 1, 1);
  tinted.color = Color(0x80FF0000u);  // red at half alpha
  scene->draw2D(source, tinted);
  // The white source pixel tinted with half-alpha red becomes red at about half strength over
  // black: about 128, 0, 0 and opaque.
  EXPECT_RGBA_NEAR(pixelAt(*scene, 0, 3), (Rgba{128, 0, 0, 255}), 1);
}

TEST_F(SceneGLTest, Draw2DEarlyOutsAndANullImage) {
  auto source = test::solidImage(2, 2, 0xFFFFFFFFu);
  auto scene = target(4, 4);
  scene->render();
  // The flag is cleared by hand so each early-out below can show that it leaves the flag alone.
  scene->isImageDirty = false;
  struct Case {
    Point position;
    const char* why;
  } cases[] = {{Point(4, 0), "starts at the right edge"},
               {Point(0, 4), "starts at the bottom edge"},
               {Point(-2, 0), "ends exactly at x = 0"},
               {Point(0, -2), "ends exactly at y = 0"}};
  // A 2×2 image at -2 ends exactly at 0, and one at 4 starts past the last pixel. Neither covers a
  // target pixel, so nothing is queued or marked dirty.
  for (const Case& c : cases) {
    Draw2DOptions options;
    options.position = c.position;
    scene->draw2D(source, options);
    EXPECT_FALSE(scene->isImageDirty) << c.why;
    EXPECT_TRUE(scene->renderQueue.empty()) << c.why;
  }
  LogCapture log;
  // A null image is only reported in the log; it does not mark the scene dirty.
  scene->draw2D(nullptr);
  EXPECT_TRUE(log.contains("Warning: Attempted to draw null Image to scene"));
  EXPECT_FALSE(scene->isImageDirty);

  Draw2DOptions inside;
  inside.position = Point(-1, -1);
  // A partial overlap still draws: at -1, -1, only the image's bottom-right pixel lands on 0, 0.
  scene->draw2D(source, inside);
  EXPECT_EQ(pixelAt(*scene, 0, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(pixelAt(*scene, 1, 1), (Rgba{0, 0, 0, 255}));
}

TEST_F(SceneGLTest, QueueDrawsOpaqueBeforeTransparentAndLayersInOrder) {
  auto scene = target(2, 1);
  auto red = test::solidImage(2, 1, 0xFFFF0000u)->toEntity();
  auto green = test::solidImage(2, 1, 0xFF00FF00u)->toEntity();
  auto blue = test::solidImage(2, 1, 0xFF0000FFu)->toEntity();
  red->layer = 5;
  green->layer = -1;
  blue->isTransparent = true;  // last whatever its layer
  blue->layer = -10;
  scene->draw(blue);
  scene->draw(red);
  scene->draw(green);
  // draw only queues. Opaque entities are ordered by layer (green at -1 before red at 5), and the
  // transparent blue goes last even with layer -10.
  ASSERT_EQ(scene->renderQueue.size(), 3u);
  EXPECT_EQ(scene->renderQueue[0], green);
  EXPECT_EQ(scene->renderQueue[2], blue);
  // render empties the queue. Blue is drawn last, so it owns the pixel.
  scene->render();
  EXPECT_TRUE(scene->renderQueue.empty());
  EXPECT_EQ(pixelAt(*scene, 0, 0), (Rgba{0, 0, 255, 255}));
}

TEST_F(SceneGLTest, AttachingATextureToAnotherTargetLeavesTheCurrentOneBound) {
  auto other = target(2, 1, 0xFF0000FFu);
  other->render();
  auto scene = target(2, 1);
  scene->render();
  // The scene rendered last is the current one.
  ASSERT_EQ(Renderer::currentScene, scene.get());
  auto replacement = platform::GLObject::shared(platform::GLObject::Kind::Texture);
  // Giving another scene a new texture must not rebind GL to that scene. The fillRect below shows
  // that drawing still reaches `scene`.
  other->set_glTexture(replacement);
  EXPECT_EQ(other->get_glTexture(), replacement);
  scene->fillRect(std::nullopt, Color(0xFFFFFFFFu));
  EXPECT_EQ(pixelAt(*scene, 0, 0), (Rgba{255, 255, 255, 255}));
}

}  // namespace
}  // namespace orvane
