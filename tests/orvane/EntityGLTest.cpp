/*
 * The tests draw one-pixel squares into a fresh four-by-one scene cleared to opaque black, render,
 * and read back single pixels, so each column is the result of one draw. They check that a shared
 * indexed mesh draws twice, that ignoreBuffer skips one uniform upload, which blend each setting
 * picks, that unusable uniforms are logged while the draw goes on, and that a texture upload
 * between draws does not leave the wrong texture bound.
 */
#include <gtest/gtest.h>

#include "orvane/Entity.h"
#include "orvane/Geom.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/platform/GL.h"
#include "orvane/shader/BasicColor.h"
#include "support/GLTestContext.h"

namespace orvane {
namespace {

using test::pixelAt;
using test::Rgba;

// SetUp runs before every test, so no drawn state or scene is shared between tests.
class EntityGLTest : public test::GLTest {
 protected:
  void SetUp() override {
    test::GLTest::SetUp();
    scene = std::make_shared<Scene>(1, 1);
    scene->setup2D(4, 1, Color(0xFF000000u));
  }
  // A one-pixel BasicColor square at (x, 0).
  std::shared_ptr<Entity> square(double x, std::initializer_list<double> color,
                                 std::shared_ptr<Mesh> mesh = Geom::createQuad()) {
    // Each square gets its own Entity with the BasicColor program, but callers may pass one mesh
    // to several squares.
    auto entity =
        std::make_shared<Entity>(std::vector<std::string>{}, std::move(mesh), shader::BasicColor::getShader());
    entity->transform.translate(x + 0.5, 0.5);
    entity->setUniform("color", color);
    return entity;
  }
  std::shared_ptr<Scene> scene;
};

// Both squares share one indexed mesh, so the second draw reuses the buffers made by the first and
// must still draw green at column 2.
TEST_F(EntityGLTest, ASecondDrawOfTheSameIndexedMeshStillDraws) {
  auto mesh = Geom::createQuad(1, 1, false, true);
  auto first = square(0, {1, 0, 0, 1}, mesh);
  auto second = square(2, {0, 1, 0, 1}, mesh);
  scene->draw(first);
  scene->draw(second);
  scene->render();
  EXPECT_EQ(pixelAt(*scene, 0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(*scene, 2, 0), (Rgba{0, 255, 0, 255})) << "drawn with the first draw's buffers";
  EXPECT_EQ(test::glError(), 0u);
}

TEST_F(EntityGLTest, AnIgnoredUniformSkipsOneDraw) {
  auto entity = square(0, {1, 0, 0, 1});
  scene->draw(entity);
  scene->render();
  entity->setUniform("color", {0, 0, 1, 1});
  // The ignore leaves the blue colour un-uploaded for the next draw, so column 1 still shows the
  // red that the program last held.
  entity->ignoreBuffer("color");
  entity->transform.translate(1, 0);
  scene->draw(entity);
  scene->render();
  EXPECT_EQ(pixelAt(*scene, 1, 0), (Rgba{255, 0, 0, 255})) << "the program kept the last colour uploaded";
  // The ignore lasts one draw: here blue is uploaded and column 2 shows it.
  entity->transform.translate(1, 0);
  scene->draw(entity);
  scene->render();
  EXPECT_EQ(pixelAt(*scene, 2, 0), (Rgba{0, 0, 255, 255}));
}

TEST_F(EntityGLTest, BlendChoices) {
  // A custom function's missing factors are GL_ZERO: the alpha goes to 0.
  auto custom = square(0, {1, 0, 0, 0.5});
  // Only two factors are given, so the alpha factors are zero: red 1 * 0.5 = 128 and alpha 0.
  custom->customBlendFunc = std::vector<std::int32_t>{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
  custom->blendMode = shader::BlendMode::ADD;  // the custom function wins
  // ADD wins over transparency.
  auto add = square(1, {0, 0.25, 0, 1});
  add->isTransparent = true;
  // Column 1 was filled with red 0x40 = 64, and ADD sums green 0.25 * 255 = 64 onto it, giving 64,
  // 64, 0.
  add->blendMode = shader::BlendMode::ADD;
  // Transparent: premultiplied source over.
  auto over = square(2, {0.25, 0, 0, 0.5});
  // Premultiplied over black gives red 0.25 * 255 = 64, and the alpha sums to 0.5 + 1 * 0.5 = 1.
  over->isTransparent = true;
  // Opaque: straight alpha blending.
  auto plain = square(3, {1, 1, 1, 0.25});
  // Column 1 is painted before the queue renders, so the ADD square has a visible colour to add
  // to.
  scene->fillRect(Rectangle(1, 0, 1, 1), Color(0xFF400000u));
  for (auto& entity : {custom, add, over, plain}) scene->draw(entity);
  scene->render();
  auto image = scene->toImage();
  EXPECT_RGBA_NEAR(test::pixelOf(*image, 0, 0), (Rgba{128, 0, 0, 0}), 1);
  EXPECT_RGBA_NEAR(test::pixelOf(*image, 1, 0), (Rgba{64, 64, 0, 255}), 1);
  EXPECT_RGBA_NEAR(test::pixelOf(*image, 2, 0), (Rgba{64, 0, 0, 255}), 1);
  EXPECT_RGBA_NEAR(test::pixelOf(*image, 3, 0), (Rgba{64, 64, 64, 64}), 1);
}

TEST_F(EntityGLTest, UnusableUniformsAreReportedAndSkipped) {
  auto program = std::make_shared<ShaderProgram>(
      "odd", "uniform vec4 color;\nvoid main(void) { gl_FragColor = color; }",
      "attribute vec3 vertexPosition;\nuniform mat4 modelMatrix;\nuniform mat4 cameraMatrix;\n"
      "uniform mat4 projectionMatrix;\nuniform vec2 shift;\nvoid main(void) {\n"
      "  gl_Position = projectionMatrix * cameraMatrix * modelMatrix * vec4(vertexPosition.xy + shift, 0.0, 1.0);\n}");
  // These names tell the program which attribute and which three matrices the renderer fills
  // itself.
  program->setBuiltInBuffers("vertexPosition", "modelMatrix", "cameraMatrix", "projectionMatrix");
  program->setUniform("color", {0, 1, 0, 1}, "float4");
  // "vec2" is not a type the uniform upload knows, so shift is left at zero and a warning is
  // logged.
  program->setUniform("shift", {0, 0}, "vec2");
  // A uniform with no value is reported as null and skipped.
  program->setUniform("unset", std::nullopt, "float");
  auto entity = std::make_shared<Entity>(std::vector<std::string>{}, Geom::createQuad(), program);
  entity->transform.translate(0.5, 0.5);
  LogCapture log;
  scene->draw(entity);
  scene->render();
  EXPECT_TRUE(log.contains("Warning! Uniform type 'vec2' not defined (on 'shift')."));
  EXPECT_TRUE(log.contains("Warning! 'unset' is a null uniform."));
  EXPECT_EQ(pixelAt(*scene, 0, 0), (Rgba{0, 255, 0, 255})) << "the draw goes on";
}

TEST_F(EntityGLTest, AnUploadBetweenTwoDrawsDoesNotLeaveTheWrongTextureBound) {
  // Two entities showing one image, drawn one after the other: the second
  // may skip binding it, unless something else was bound in between.
  auto shown = test::solidImage(1, 1, 0xFFFF0000u);
  auto first = shown->toEntity();
  auto second = shown->toEntity();
  second->transform.translate(1, 0);
  scene->draw(first, true);
  // Uploading the green image binds its texture, so the second draw has to bind the red image
  // again.
  test::solidImage(1, 1, 0xFF00FF00u)->getTextureBuffer();  // uploads, binding its texture
  scene->draw(second, true);
  // Red at column 1 shows the rebinding happened.
  EXPECT_EQ(pixelAt(*scene, 1, 0), (Rgba{255, 0, 0, 255}));
}

}  // namespace
}  // namespace orvane
