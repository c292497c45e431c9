/*
 * Checks ImageCubemap against a live GL context: the six face scenes, each cleared to the cube's
 * colour and each given a square 90-degree perspective camera mirrored in x, and how moving the
 * cameras relates to the cube's own position field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orvane/ImageCubemap.h"
#include "orvane/Scene.h"
#include "orvane/platform/GL.h"
#include "support/GLTestContext.h"

namespace orvane {
namespace {

class ImageCubemapGLTest : public test::GLTest {};

TEST_F(ImageCubemapGLTest, SixFacesClearedToTheColourWithMirroredNinetyDegreeCameras) {
  ImageCubemap cube(4, 4, 0xFF336699u);
  EXPECT_TRUE(cube.isCubemap);
  EXPECT_TRUE(cube.imageLoaded);
  EXPECT_EQ(cube.width, 0u) << "the faces' size lives in the face scenes";
  ASSERT_EQ(cube.scenes.size(), 6u);
  Camera plain(CameraType::PERSPECTIVE);
  plain.setPerspectiveMatrix(90);
  for (std::size_t face = 0; face < 6; ++face) {
    Scene& scene = *cube.scenes[face];
    EXPECT_EQ(scene.cubemapSide, static_cast<std::int32_t>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face));
    EXPECT_EQ(scene.backgroundColor, cube.backgroundColor) << "one colour shared by the faces";
    EXPECT_FALSE(scene.get_isBackFace());
    EXPECT_EQ(scene.camera->fovAngle, 90);
    EXPECT_EQ(scene.camera->aspect, 1);
    // The first projection element is negated against a plain 90-degree camera, mirroring each
    // face horizontally.
    EXPECT_EQ(scene.camera->projectionMatrix.values[0], -plain.projectionMatrix.values[0]);
    EXPECT_EQ(test::pixelAt(scene, 3, 3), (test::Rgba{0x33, 0x66, 0x99, 0xFF})) << "face " << face;
  }
  const double pi = std::numbers::pi;
  // Spot checks of three faces' turns: face 0 yawed by a quarter turn, face 2 pitched by minus a
  // quarter turn, face 5 not yawed.
  EXPECT_NEAR(cube.scenes[0]->camera->rotation.y, pi / 2, 1e-12);
  EXPECT_NEAR(cube.scenes[2]->camera->rotation.x, -pi / 2, 1e-12);
  EXPECT_NEAR(cube.scenes[5]->camera->rotation.y, 0, 1e-12);
  EXPECT_EQ(test::glError(), 0u);
}

TEST_F(ImageCubemapGLTest, MovingTheCamerasLeavesThePositionField) {
  ImageCubemap cube(2, 2);
  cube.setPosition(1, 2, 3);
  for (auto& scene : cube.scenes) EXPECT_EQ(scene->camera->position, Vector3(1, 2, 3));
  EXPECT_EQ(cube.position, Vector3(0, 0, 0));
  cube.initCameras();
  // initCameras puts every camera back at the origin.
  for (auto& scene : cube.scenes) EXPECT_EQ(scene->camera->position, Vector3(0, 0, 0));
  cube.dirtyBuffer = true;
  // With dirtyBuffer forced on, asking for the texture still gives a live name and clears the
  // flag.
  EXPECT_NE(cube.getTextureBuffer(), 0u);
  EXPECT_FALSE(cube.dirtyBuffer) << "nothing to upload";
}

}  // namespace
}  // namespace orvane
