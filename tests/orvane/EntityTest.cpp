/*
 * These tests run without a GL context and check bookkeeping only. They cover the order
 * entitySortFunction gives and the order Scene::draw keeps in renderQueue, how setAttrib and
 * setTextureBuffer store data, when Renderer::buffersChanged reports a change, and what Renderer's
 * static counters record after a render.
 */
#include <gtest/gtest.h>

#include "orvane/Entity.h"
#include "orvane/Geom.h"
#include "orvane/Image.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/shader/BasicTexture.h"

namespace orvane {
namespace {

std::shared_ptr<Entity> entityWith(std::shared_ptr<ShaderProgram> program) {
  return std::make_shared<Entity>(std::vector<std::string>{}, Geom::createQuad(), std::move(program));
}

std::shared_ptr<ShaderProgram> programNamed(const std::string& id) {
  // The empty shader sources are never compiled here; only the id matters, since the sort compares
  // it.
  return std::make_shared<ShaderProgram>(id, "", "");
}

// The comparator checks transparency first, then returns the layer difference, then compares
// program ids.
TEST(EntitySort, OpaqueFirstThenLayerThenProgram) {
  auto shared = programNamed("b");
  auto a = entityWith(shared), b = entityWith(shared);
  auto lower = entityWith(programNamed("a")), upper = entityWith(programNamed("c"));
  auto sameIdA = entityWith(programNamed("same")), sameIdB = entityWith(programNamed("same"));

  b->isTransparent = true;
  b->layer = -100;
  // b is transparent, so it sorts after a even with a layer far below a's.
  EXPECT_LT(Entity::entitySortFunction(*a, *b), 0) << "opaque before transparent whatever the layers";
  EXPECT_GT(Entity::entitySortFunction(*b, *a), 0);

  a->layer = 2;
  lower->layer = -1;
  EXPECT_GT(Entity::entitySortFunction(*a, *lower), 0);
  // The layer difference is returned as it is: 2 - (-1) = 3.
  EXPECT_EQ(Entity::entitySortFunction(*a, *lower), 3);

  lower->layer = 2;
  upper->layer = 2;
  EXPECT_EQ(Entity::entitySortFunction(*lower, *upper), -1);
  EXPECT_EQ(Entity::entitySortFunction(*upper, *lower), 1);
  // Two different programs with equal ids give -1 in both orders, so neither ever counts as equal.
  EXPECT_EQ(Entity::entitySortFunction(*sameIdA, *sameIdB), -1);
  EXPECT_EQ(Entity::entitySortFunction(*sameIdB, *sameIdA), -1);
  auto c = entityWith(shared);
  c->layer = 2;
  // The same program on the same layer compares 0.
  EXPECT_EQ(Entity::entitySortFunction(*a, *c), 0);
}

// early's layer -1 moves it to the front, while first and second, which compare 0, keep the order
// they were drawn in.
TEST(EntitySort, SceneQueueKeepsCallOrderAmongEquals) {
  Scene scene(1, 1);
  auto program = programNamed("p");
  auto first = entityWith(program), second = entityWith(program), early = entityWith(program);
  early->layer = -1;
  scene.draw(first);
  scene.draw(second);
  scene.draw(early);
  ASSERT_EQ(scene.renderQueue.size(), 3u);
  EXPECT_EQ(scene.renderQueue[0], early);
  EXPECT_EQ(scene.renderQueue[1], first);
  EXPECT_EQ(scene.renderQueue[2], second);
}

TEST(Entity, SetAttribOnlyForDeclaredAttributes) {
  auto program = programNamed("p");
  program->setAttrib("texClip", "float", 4);
  auto entity = entityWith(program);
  // An attribute the program did not declare is refused with -1 and nothing is stored.
  EXPECT_EQ(entity->setAttrib("nothing", pieces::Floats{1}), -1);
  EXPECT_EQ(entity->getAttrib("nothing"), nullptr);
  auto values = pieces::makeFloats({1, 2, 3, 4});
  entity->setAttrib("texClip", values, false, 0, 4);
  ASSERT_NE(entity->getAttrib("texClip"), nullptr);
  // The entity keeps the same Floats object it was given.
  EXPECT_EQ(entity->getAttrib("texClip")->value, values) << "held, not copied";
  EXPECT_EQ(entity->getAttrib("texClip")->type, "float");
}

TEST(Entity, TheFirstImageBoundToASamplerBecomesTheProgramDefault) {
  auto program = programNamed("p");
  auto first = std::make_shared<Image>(1, 1), second = std::make_shared<Image>(1, 1);
  auto a = entityWith(program), b = entityWith(program);
  a->setTextureBuffer("texture", first);
  b->setTextureBuffer("texture", second);
  // The first image set for a sampler is also stored in the program's table; b's later image goes
  // only into b's own table.
  EXPECT_EQ(*program->textureBuffers.find("texture"), first);
  EXPECT_EQ(*b->textureBuffers.find("texture"), second);

  first->dirtyRender = false;
  a->setTextureBuffer("texture", first);
  // Setting the image an entity already holds leaves dirtyRender alone, while handing first to b
  // marks it dirty again.
  EXPECT_FALSE(first->dirtyRender) << "binding the same image again changes nothing";
  b->setTextureBuffer("texture", first);
  EXPECT_TRUE(first->dirtyRender);
}

TEST(Renderer, BuffersChangedComparesNamesImagesAndPendingPixels) {
  auto one = std::make_shared<Image>(1, 1), two = std::make_shared<Image>(1, 1);
  one->dirtyRender = two->dirtyRender = false;
  TextureTable current, previous;
  current.set("texture", one);
  previous.set("texture", one);
  // The same names with the same clean images count as unchanged.
  EXPECT_FALSE(Renderer::buffersChanged(&current, &previous));
  previous.set("background", two);
  // A name only the previous table has counts as a change.
  EXPECT_TRUE(Renderer::buffersChanged(&current, &previous));
  current.set("background", two);
  EXPECT_FALSE(Renderer::buffersChanged(&current, &previous));
  current.set("background", one);
  EXPECT_TRUE(Renderer::buffersChanged(&current, &previous));
  current.set("background", two);
  two->dirtyRender = true;
  // The images now match, but a pending dirtyRender still counts as a change, and so does a
  // missing previous table.
  EXPECT_TRUE(Renderer::buffersChanged(&current, &previous));
  EXPECT_TRUE(Renderer::buffersChanged(&current, nullptr));
}

TEST(Renderer, InvisibleEntitiesAreNotCounted) {
  // Without a context every GL call is a stub; the bookkeeping still runs.
  Renderer::reset();
  Scene scene(4, 4);
  auto program = shader::BasicTexture::getShader();
  auto shown = entityWith(program), hidden = entityWith(program);
  hidden->visible = false;
  scene.draw(shown);
  scene.draw(hidden);
  scene.render();
  // The hidden entity is queued but not drawn, so only one call is counted and the last mesh is
  // the shown one.
  EXPECT_EQ(Renderer::callCount, 1);
  EXPECT_EQ(Renderer::lastMesh, shown->mesh);
  scene.clear().render();
  EXPECT_EQ(Renderer::lastProgram, nullptr) << "a clear forgets the last entity";
  Renderer::reset();
}

}  // namespace
}  // namespace orvane
