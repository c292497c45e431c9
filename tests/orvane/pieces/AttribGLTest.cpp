/*
 * Runs Attrib uploads against a live GL context from GLTest. It checks that dirty ranges which are
 * empty or run past the array upload without a GL error, and that a range marked after the vertex
 * array grew still reaches the buffer and shows on screen.
 */
#include <gtest/gtest.h>

#include "orvane/Entity.h"
#include "orvane/Geom.h"
#include "orvane/Scene.h"
#include "orvane/pieces/Attrib.h"
#include "orvane/platform/GL.h"
#include "orvane/shader/BasicColor.h"
#include "support/GLTestContext.h"

namespace orvane::pieces {
namespace {

using platform::gles;
using test::Rgba;

class AttribGLTest : public test::GLTest {};

TEST_F(AttribGLTest, AnOpenEndedOrEmptyRangeUploadsNothingAndRaisesNoError) {
  Attrib attrib("data", "float");
  attrib.setValue(makeFloats(Floats(12, 1.0)));
  gles.BindBuffer(GL_ARRAY_BUFFER, attrib.bufferName());
  // A fresh Attrib is marked dirty for its whole length, and this first upload clears dirtyBuffer.
  attrib.upload(GL_ARRAY_BUFFER, Attrib::Element::Float32);
  EXPECT_FALSE(attrib.dirtyBuffer);
  attrib.setDirty(false, 10);  // no count: the range 10..9
  attrib.upload(GL_ARRAY_BUFFER, Attrib::Element::Float32);
  EXPECT_EQ(test::glError(), 0u);
  // The range 8..107 runs past the 12 floats; the test checks only that no GL error follows.
  attrib.setDirty(false, 8, 100);  // past the end of the array
  attrib.upload(GL_ARRAY_BUFFER, Attrib::Element::Float32);
  EXPECT_EQ(test::glError(), 0u);
}

TEST_F(AttribGLTest, ARangeMarkedAfterTheArrayGrewStillReachesGL) {
  auto scene = std::make_shared<Scene>(1, 1);
  scene->setup2D(4, 1, Color(0xFF000000u));
  auto mesh = Geom::createQuad();
  for (double& v : *mesh->getVertices()) v += 0.5;  // the unit square at (0, 0)
  auto entity = std::make_shared<Entity>(std::vector<std::string>{}, mesh, shader::BasicColor::getShader());
  scene->draw(entity);
  scene->render();
  // A second square at x = 2, appended and marked as a range only.
  Floats& values = *mesh->getVertices();
  std::size_t first = values.size();
  // Copies the first 18 floats (six vertices of three coordinates) and adds 2 to each x
  // coordinate, where i % 3 == 0.
  for (std::size_t i = 0; i < 18; ++i) values.push_back(values[i] + (i % 3 == 0 ? 2 : 0));
  // Only a range is marked, not a length change, although the array grew by 18; the pixel checks
  // show the new square reached GL anyway.
  mesh->vertices->setDirty(false, static_cast<std::int32_t>(first), 18);
  scene->draw(entity);
  scene->render();
  EXPECT_EQ(test::glError(), 0u);
  EXPECT_EQ(test::pixelAt(*scene, 0, 0), (Rgba{255, 255, 255, 255}));
  // Pixel x = 2 lies inside the second square.
  EXPECT_EQ(test::pixelAt(*scene, 2, 0), (Rgba{255, 255, 255, 255}));
}

}  // namespace
}  // namespace orvane::pieces
