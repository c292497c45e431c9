/*
 * Checks Image against a live GL context: premultiplied upload with straight reads, pixel writes
 * reaching the texture at the next draw, images that view a scene's texture and read it back once,
 * cloning through a framebuffer without leaking it, and the entity made to show part of an image.
 * target() builds each test's 2D scene, and liveFramebuffers() counts framebuffer names before and
 * after cloning.
 */
#include <gtest/gtest.h>

#include "orvane/Entity.h"
#include "orvane/Image.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/platform/GL.h"
#include "support/GLTestContext.h"

namespace orvane {
namespace {

using test::pixelAt;
using test::Rgba;

class ImageGLTest : public test::GLTest {
 protected:
  static std::shared_ptr<Scene> target(int width, int height, std::uint32_t background = 0x00000000u) {
    // Made at 1 by 1, then set up in 2D at the real size with the background colour.
    auto scene = std::make_shared<Scene>(1, 1);
    scene->setup2D(width, height, Color(background));
    return scene;
  }
  // Framebuffer names alive in the context (names are small and dense).
  static int liveFramebuffers() {
    int count = 0;
    // Probes every name up to 3999; a leaked framebuffer shows as a higher count.
    for (GLuint name = 1; name < 4000; ++name) count += platform::gles.IsFramebuffer(name) ? 1 : 0;
    return count;
  }
};

TEST_F(ImageGLTest, UploadPremultipliesAndReadsStayStraight) {
  auto image = std::make_shared<Image>(2, 2, 0x80FF0000u);
  // Colours are ARGB; 0x80FF0000u is half-transparent red, and getPixel drops the alpha byte.
  EXPECT_EQ(image->getPixel(0, 0), 0xFF0000u);
  EXPECT_NE(image->getTextureBuffer(), 0u);
  EXPECT_TRUE(image->data->premultiplied());
  EXPECT_EQ(image->getPixel(0, 0), 0xFF0000u);
  // After upload the stored data is premultiplied, yet reads still give the straight colour;
  // getPixels gives alpha, red, green, blue bytes.
  EXPECT_EQ(image->getPixels(Rectangle(1, 1, 1, 1)), (std::vector<std::uint8_t>{0x80, 0xFF, 0, 0}));

  // Over a transparent target the texture lands premultiplied.
  auto scene = target(2, 2);
  scene->draw2D(image);
  // Half-alpha red drawn on a transparent target keeps 128 in red and alpha, within 1.
  EXPECT_RGBA_NEAR(pixelAt(*scene, 1, 1), (Rgba{128, 0, 0, 128}), 1);
}

TEST_F(ImageGLTest, PixelWritesReachTheTextureAtTheNextBind) {
  auto image = std::make_shared<Image>(2, 1, 0xFF000000u);
  auto scene = target(2, 1);
  scene->draw2D(image);
  EXPECT_EQ(pixelAt(*scene, 0, 0), (Rgba{0, 0, 0, 255}));
  // Four bytes per pixel, alpha first: opaque green then opaque blue.
  image->setPixels(std::vector<std::uint8_t>{0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF});
  EXPECT_TRUE(image->dirtyBuffer);
  scene->clear();
  scene->draw2D(image);
  EXPECT_EQ(pixelAt(*scene, 0, 0), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(pixelAt(*scene, 1, 0), (Rgba{0, 0, 255, 255}));
  // The draw uploaded the new pixels and cleared the flag.
  EXPECT_FALSE(image->dirtyBuffer);
}

TEST_F(ImageGLTest, ATextureViewReadsBackOnceAtItsFirstPixelAccess) {
  auto scene = target(2, 2, 0xFF00FF00u);
  scene->render();
  auto view = std::make_shared<Image>();
  view->fromScene(*scene);
  // A view of a scene's texture holds no pixels until its first pixel access reads them back.
  EXPECT_FALSE(view->imageLoaded);
  EXPECT_EQ(view->getPixel(1, 0), 0x00FF00u);
  EXPECT_TRUE(view->imageLoaded);
  scene->fillRect(std::nullopt, Color(0xFFFF0000u));
  // The scene's later fill does not reach the view's copy.
  EXPECT_EQ(view->getPixel(1, 0), 0x00FF00u) << "the copy stays until the image views the texture again";
  view->fromScene(*scene);
  EXPECT_EQ(view->getPixel(1, 0), 0xFF0000u);
}

TEST_F(ImageGLTest, AReadBackLeavesTheCurrentTargetBound) {
  auto other = target(2, 2, 0xFF0000FFu);
  other->render();
  auto view = std::make_shared<Image>();
  view->fromScene(*other);
  auto scene = target(2, 2, 0xFF000000u);
  scene->render();
  ASSERT_EQ(Renderer::currentScene, scene.get());
  // The read-back must leave the current scene bound, so the fill below lands in the scene and not
  // in the viewed one.
  view->getPixel(0, 0);  // reads through a framebuffer of its own
  scene->fillRect(Rectangle(0, 0, 1, 1), Color(0xFFFFFFFFu));
  EXPECT_EQ(pixelAt(*scene, 0, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(pixelAt(*other, 0, 0), (Rgba{0, 0, 255, 255}));
}

TEST_F(ImageGLTest, CloneCopiesExactlyAndFreesItsFramebuffer) {
  auto image = std::make_shared<Image>(3, 2);
  const std::uint32_t colors[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu, 0x00000000u, 0xFF102030u};
  for (int i = 0; i < 6; ++i) image->setPixel(i % 3, i / 3, colors[i]);

  auto copy = image->clone();
  // The image has no texture yet, so the clone gets its own data.
  EXPECT_NE(copy->data, image->data) << "without a texture the pixels are copied";
  EXPECT_EQ(copy->getPixels(), image->getPixels());

  image->getTextureBuffer();
  int before = liveFramebuffers();
  // Cloned from the texture now; ten clones must leave the number of framebuffers unchanged.
  for (int i = 0; i < 10; ++i) copy = image->clone();
  EXPECT_EQ(liveFramebuffers(), before);
  ASSERT_EQ(copy->width, 3u);
  ASSERT_EQ(copy->height, 2u);
  EXPECT_FALSE(copy->imageLoaded);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(copy->getPixel(i % 3, i / 3), colors[i] & 0xFFFFFFu) << "pixel " << i;
    // Colour and alpha come back exactly, the alpha being the top byte of each colour.
    EXPECT_EQ(copy->getPixels(Rectangle(i % 3, i / 3, 1, 1))[0], colors[i] >> 24) << "alpha " << i;
  }

  // Flipped, pixel (0, 0) takes the colour from (0, 1), 0x80FFFFFFu, whose colour part is white,
  // and (0, 1) takes red.
  auto upsideDown = image->clone(true);
  EXPECT_EQ(upsideDown->getPixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(upsideDown->getPixel(0, 1), 0xFF0000u);
  EXPECT_EQ(test::glError(), 0u);
}

TEST_F(ImageGLTest, ToEntityShowsARectangleAndFlipsIt) {
  // Four rows: red, green, blue, white.
  auto image = std::make_shared<Image>(1, 4);
  image->setPixel(0, 0, 0xFFFF0000u).setPixel(0, 1, 0xFF00FF00u);
  image->setPixel(0, 2, 0xFF0000FFu).setPixel(0, 3, 0xFFFFFFFFu);
  auto entity = image->toEntity();
  EXPECT_EQ(*entity->getAttrib("texClip")->value,
            (pieces::Floats{0, 0, 1, 4, 0, 0, 1, 4, 0, 0, 1, 4, 0, 0, 1, 4, 0, 0, 1, 4, 0, 0, 1, 4}));
  EXPECT_EQ(entity->transform.getX(), 0.5);
  // The entity sits at half the image size, centring the quad on the image.
  EXPECT_EQ(entity->transform.getY(), 2);

  auto scene = target(2, 2);
  // Rows 1 and 2, green over blue.
  auto middle = image->toEntity(Rectangle(0, 1, 1, 2));
  auto flipped = image->toEntity(Rectangle(0, 1, 1, 2), false, true);
  // The flipped copy, blue over green, is moved one pixel right into the second column.
  flipped->transform.translate(1, 0);
  scene->draw(middle);
  scene->draw(flipped);
  scene->render();
  EXPECT_EQ(pixelAt(*scene, 0, 0), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(pixelAt(*scene, 0, 1), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(pixelAt(*scene, 1, 0), (Rgba{0, 0, 255, 255})) << "flipped: the rectangle's rows upside down";
  EXPECT_EQ(pixelAt(*scene, 1, 1), (Rgba{0, 255, 0, 255}));
}

}  // namespace
}  // namespace orvane
