/*
 * Exercises the game scene's world pass without GL: which chunks the view visits, how the entities
 * listed in those chunks are stepped and drawn, the block cursor and its crack, and how the layers
 * are zoomed into the scene's target. WorldPassTest builds on GameSceneTestBase, pins its random
 * source and adds helpers that make entities, list them in chunks by hand and read the object
 * pool's quads back by atlas region. Most tests set up world state, run frame() once or more, then
 * check the pooled quads, the chunk lists and stepsOf, which counts only the latest frame's steps:
 * a drop stepped through 300 frames still reads 1 after one more.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Textures.h"
#include "content/BlockInfo.h"
#include "lighting/Lighting.h"
#include "orvane/Log.h"
#include "scenes/LitQuads.h"
#include "src/scenes/WorldPassFixture.h"
#include "world/Region.h"

namespace {

using orvane::Value;
using scenes::INVENTORY_TYPE;
using scenes::MINING_OR_PLACING;

// The player's chunk is (2, 25); the view at zoom 1 covers chunk columns -2
// to 6 and rows 23 to 26.
class WorldPassTest : public GameSceneTestBase {
 protected:
  void SetUp() override {
    GameSceneTestBase::SetUp();
    // No chunk is dropped from memory at random.
    random.set({0.5});
  }

  // Every mob made here is a zombie drawn with the graphics set "char", so it adds a second
  // "char01" quad beside the player's.
  Value mob(const std::string& id, double x, double y = 200) { return world->newMob(id, "zombie", "char", x, y); }
  // One dirt drop; r1 goes through as the drop's last number, which the bobbing test varies to
  // give two drops different phases. The returned id is the one the tests look up, "drop" and the
  // name.
  std::string drop(const std::string& name, double x, double y = 201, double r1 = 0) {
    world->addDropEntity("dirt", 1, x, y, 0, 0, r1, name);
    return "drop" + name;
  }
  // Ids of their own: the pinned random source would give every object one.
  std::string object(const std::string& type, double x, const Value& data = {}) {
    // The row is fixed at 200, and the id is read back from the value addObject returns rather
    // than rebuilt here.
    return world->addObject(type, x, 200, data, std::to_string(++objects_)).get("id").asString();
  }
  // createChunk hands back the existing chunk when there is one, so tests can take a chunk again
  // after a frame and see what the frame did to it.
  WorldChunk& chunk(int cx, int cy) { return *world->createChunk(cx, cy); }
  bool listed(int cx, int cy, const std::string& id) {
    // findChunk, not createChunk, so that checking a list never makes a chunk; a missing chunk or
    // a chunk with no entity list counts as not listed.
    WorldChunk* c = world->findChunk(cx, cy);
    return c && c->entities && c->entities->has(id);
  }
  void list(int cx, int cy, const std::string& id, const std::string& type) {
    // The chunk and its entity list are made on demand; setting an id that is already listed
    // replaces its entry, so no id is ever listed twice in one chunk.
    WorldChunk& c = chunk(cx, cy);
    if (!c.entities) c.entities.emplace();
    c.entities->set(id, WorldChunk::EntityRef{id, type});
  }
  int count(const std::string& texture) const {
    int n = 0;
    // A quad counts when its first clip values equal the texture's atlas region, so textures
    // sharing a region are counted together.
    for (const auto& clip : clips(*game->objectEntity)) n += clip == region(texture) ? 1 : 0;
    return n;
  }
  // The slot of the first quad showing the texture, -1 when none.
  int slotOf(const std::string& texture) const {
    const auto& pool = *game->objectEntity;
    // Each slot owns 24 clip values and its region is the first four, so slot 2 is read from 48 to
    // 51; unused slots are skipped because they keep stale values.
    for (std::int32_t i = 0; i < pool.size; ++i) {
      if (pool.isUnused(i)) continue;
      auto at = pool.clip->begin() + i * 24;
      if (std::vector<double>(at, at + 4) == region(texture)) return i;
    }
    return -1;
  }
  std::vector<double> colourOf(int slot) const {
    const auto& values = *game->objectEntity->getAttrib("color")->value;
    // Same 24-values-a-slot layout as the clips: slot 3 spans 72 to 95.
    return std::vector<double>(values.begin() + slot * 24, values.begin() + slot * 24 + 24);
  }
  // The colours the pool should hold for a block light value, taken from LitQuads so the tests
  // follow its lighting formula.
  static std::vector<double> lit(std::uint32_t light) { return scenes::LitQuads::color(light).at("color"); }
  void setInventory(bool open) { game->currentInventory.type = open ? INVENTORY_TYPE::MAIN : INVENTORY_TYPE::CLOSED; }

 private:
  // Counter behind the object ids; the first object made gets "1".
  int objects_ = 0;
};

// ---- the view and the chunks ----------------------------------------------------

TEST_F(WorldPassTest, ZoomingInHalvesTheViewAndOnlyTheChunksInItAreVisited) {
  game->paused = true;  // no easing of the zoom
  // Half sizes are in blocks, the four bounds are block columns and rows, and chunks is the count
  // the pass must load.
  struct Case {
    double zoom;
    double halfWidth, halfHeight;
    int left, right, top, bottom;
    std::size_t chunks;
  };
  // At zoom 1 the 900 by 360 screen at 16 pixels a block is 56.25 by 22.5 blocks, halved to 28.125
  // and 11.25; zoom 2 halves them again. With 8-block chunks, columns -10 to 50 fall in chunk
  // columns -2 to 6 and rows 187 to 213 in rows 23 to 26, 9 by 4; at zoom 2, 4 to 36 and 193 to
  // 207 give 5 by 2.
  for (const Case& c :
       {Case{2, 14.0625, 5.625, 4, 36, 207, 193, 5 * 2}, Case{1, 28.125, 11.25, -10, 50, 213, 187, 9 * 4}}) {
    SCOPED_TRACE(c.zoom);
    game->screenZoom = c.zoom;
    const auto view = game->viewBounds();
    EXPECT_EQ(view.halfWidth, c.halfWidth);
    EXPECT_EQ(view.halfHeight, c.halfHeight);
    EXPECT_EQ(view.left, c.left);
    EXPECT_EQ(view.right, c.right);
    EXPECT_EQ(view.top, c.top);
    EXPECT_EQ(view.bottom, c.bottom);
    frame();
    EXPECT_EQ(world->loadedChunks.size(), c.chunks) << "every chunk in the range drawn, none beyond";
    EXPECT_EQ(Lighting::entity->numQuads, static_cast<std::int32_t>(c.chunks)) << "one light quad a chunk";
  }
}

TEST_F(WorldPassTest, AChunksLayersArePlacedAtItsTopLeftCornerAndQueuedBelowTheLight) {
  frame();
  WorldChunk& c = chunk(2, 25);
  // Column 16 is 4.5 blocks left of the centre, row 208 (the chunk's top) 8 above.
  EXPECT_EQ(c.imageDataBG->transform.getX(), 450 - 72);
  // Eight rows of 16 pixels put the chunk's top 128 pixels above the centre's 180.
  EXPECT_EQ(c.imageDataBG->transform.getY(), 180 - 128);
  // Both layers share one transform, so the background never drifts from the foreground.
  EXPECT_EQ(c.imageDataFG->transform.values, c.imageDataBG->transform.values);
  EXPECT_TRUE(queued(*game->foregroundScene, c.imageDataBG));
  EXPECT_TRUE(queued(*game->foregroundScene, c.imageDataFG));
  // The chunk is lit in the same frame that first draws it.
  EXPECT_TRUE(Lighting::hasValidLightMap(c));
}

TEST_F(WorldPassTest, AStaleCountOfThreeIsRelitOnTheFourthPass) {
  // Until the floor's own relighting has settled.
  for (int settle = 0; settle < 5; ++settle) frame();
  WorldChunk& c = chunk(2, 25);
  c.staleLighting = 3;
  // The count is set after the floor settles, so any relight seen here comes from this count: none
  // on passes one to three, exactly one chunk on the fourth.
  for (int pass = 1; pass <= 4; ++pass) {
    SCOPED_TRACE(pass);
    // Reset before each pass so each check sees that pass alone.
    Lighting::chunksLitThisFrame = 0;
    frame();
    EXPECT_EQ(Lighting::chunksLitThisFrame, pass == 4 ? 1 : 0);
  }
  EXPECT_EQ(c.staleLighting, -1);
}

TEST_F(WorldPassTest, WhileLoadingAChunkWithoutImagesIsSkippedAndNothingIsStepped) {
  const std::string id = drop("a", 22);
  mob("m", 21);
  game->loadingImportantChunks = true;
  game->renderWorldChunk(2, 25);
  // The chunk had no images yet, so while important chunks load it is not built just to be drawn.
  EXPECT_FALSE(chunk(2, 25).isRenderable);
  EXPECT_TRUE(game->foregroundScene->renderQueue.empty());
  EXPECT_TRUE(steps.empty());

  // Drawn before: drawn again, still without steps.
  game->loadingImportantChunks = false;
  // Built outside the loading state, giving the chunk images the next visit can reuse.
  chunk(2, 25).render(*world, false);
  game->loadingImportantChunks = true;
  game->renderWorldChunk(2, 25);
  // The player is drawn by its own call; with the mob listed in the chunk that makes the two
  // "char01" quads.
  game->renderMob("char", nullptr);
  EXPECT_TRUE(queued(*game->foregroundScene, chunk(2, 25).imageDataFG));
  EXPECT_EQ(count("dirt"), 1);
  EXPECT_EQ(count("char01"), 2);
  // Loading still draws a drawn chunk and its entities but steps none of them.
  EXPECT_TRUE(steps.empty());
}

// ---- steps ------------------------------------------------------------------------

TEST_F(WorldPassTest, AnEntityListedInTwoChunksIsDrawnAndSteppedOnce) {
  // Three steps owed this frame, so a doubled visit would show as a count above 3.
  main.performCount = 3;
  mob("m", 22);
  const std::string d = drop("a", 23);
  const std::string o = object("boulder", 26);
  for (const auto& [id, type] : {std::pair{std::string("m"), "mob"}, {d, "drop"}, {o, "object"}}) {
    // Each entity is listed in two chunks besides its own, but the pass must still take it once.
    list(3, 25, id, type);
    list(2, 24, id, type);
  }
  frame();
  EXPECT_EQ(stepsOf("mob", "m"), 3);
  EXPECT_EQ(stepsOf("drop", d), 3);
  EXPECT_EQ(stepsOf("object", o), 3);
  EXPECT_EQ(count("char01"), 2) << "the player and the mob";
  EXPECT_EQ(count("dirt"), 1);
  EXPECT_EQ(count("boulder"), 1);
}

TEST_F(WorldPassTest, AnOpenInventoryKeepsEverythingRunningWhilePausingStopsItButBothDraw) {
  struct Case {
    bool paused, inventory;
    int steps;
  };
  main.performCount = 2;
  mob("m", 22);
  const std::string d = drop("a", 23);
  const std::string o = object("boulder", 26);
  // Local cell (3, 2) of chunk (2, 25), whose columns start at 16 and rows at 200: block 19x202.
  chunk(2, 25).updateBlocks.set(3, 2);
  for (const Case& c : {Case{false, false, 2}, Case{false, true, 2}, Case{true, false, 0}, Case{true, true, 0}}) {
    SCOPED_TRACE(::testing::Message() << "paused " << c.paused << ", inventory " << c.inventory);
    game->paused = c.paused;
    setInventory(c.inventory);
    // A fresh particle each case so its life starts at 100 and drops by the case's steps alone.
    game->particles = Value::map();
    Value speck = Value::map({{"type", "snow"}, {"x", 21.0}, {"y", 205.0}, {"texture", "stone"}, {"life", 100}});
    game->particles.set("s", speck);
    frame();
    EXPECT_EQ(stepsOf("mob", "m"), c.steps);
    EXPECT_EQ(stepsOf("drop", d), c.steps);
    EXPECT_EQ(stepsOf("object", o), c.steps);
    EXPECT_EQ(stepsOf("mob", "char"), c.steps);
    // Block updates run once a frame even when two steps are owed, and not at all while paused.
    EXPECT_EQ(stepsOf("block", "19x202"), c.steps == 0 ? 0 : 1) << "block rules once a frame";
    EXPECT_EQ(speck.get("life").toNumber(), 100 - c.steps);
    EXPECT_EQ(count("char01"), 2);
    EXPECT_EQ(count("dirt"), 1);
    EXPECT_EQ(count("boulder"), 1);
    // Two characters, the drop, the boulder, the particle and the cursor frame: six quads in every
    // case.
    EXPECT_EQ(game->objectEntity->numQuads, 2 + 1 + 1 + 1 + 1) << "and the particle and the cursor frame";
  }
}

TEST_F(WorldPassTest, ANoclipPlayerIsNotDrawnButStepped) {
  main.performCount = 2;
  frame();
  // Drawn normally first, so the zero below comes from the noclip mode alone.
  ASSERT_EQ(count("char01"), 1);
  world->mobs.get("char").set("collisionMode", "noclip");
  frame();
  EXPECT_EQ(count("char01"), 0);
  EXPECT_EQ(stepsOf("mob", "char"), 2);
}

TEST_F(WorldPassTest, FarOffScreenADropWaitsButAnObjectIsStepped) {
  // Column 55 lies in the last chunk visited, more than 100 pixels right of
  // the view.
  const std::string d = drop("far", 55.2);
  const std::string o = object("chest", 55.5);
  ASSERT_FALSE(game->onScreen(55.2, 201));
  frame();
  // Column 55 is in chunk column 6, which is visited, yet the drop takes no step and stays listed
  // there.
  EXPECT_EQ(stepsOf("drop", d), 0);
  // Objects are stepped off screen as well, but neither is drawn.
  EXPECT_EQ(stepsOf("object", o), 1);
  EXPECT_EQ(count("dirt") + count("chest"), 0);
  EXPECT_TRUE(listed(6, 25, d));
}

// A slow frame owes many steps. A drop at rest takes one and stops there, as
// every further one would leave it as it stands, and so does one at the
// player's feet that a full inventory cannot take, without its chunk queued
// for a save; one still falling takes them all.
TEST_F(WorldPassTest, ADropAtRestTakesOneOfASlowFramesStepsAndAFallingOneTakesThemAll) {
  // Every inventory slot holds a full stack, so the drop at the player's feet cannot be picked up.
  for (Item& slot : world->inventory) slot = Item("stone", 64);
  const std::string resting = drop("rest", 24.5);
  const std::string atFeet = drop("feet", kPlayerX);
  // 300 frames let both drops land and stop before the slow frame is measured.
  for (int i = 0; i < 300; ++i) frame();
  const Value before = world->drops.get(resting).clone();
  const Value feetBefore = world->drops.get(atFeet).clone();
  const std::string falling = drop("fall", 26.5, 205);
  // Only saves queued by the slow frame are seen.
  world->savingChunks.clear();
  main.performCount = 50;
  frame();
  EXPECT_EQ(stepsOf("drop", resting), 1);
  EXPECT_EQ(stepsOf("drop", atFeet), 1);
  EXPECT_EQ(stepsOf("drop", falling), 50);
  for (const char* key : {"x", "y", "ySpeed", "count"}) {
    EXPECT_EQ(world->drops.get(resting).get(key), before.get(key)) << key;
    EXPECT_EQ(world->drops.get(atFeet).get(key), feetBefore.get(key)) << key;
  }
  // Fifty steps carry the falling drop at least a block below where it was made.
  EXPECT_LT(world->drops.get(falling).get("y").toNumber(), 204);
  EXPECT_TRUE(world->savingChunks.empty()) << "a drop nothing took from is no change to save";
}

TEST_F(WorldPassTest, BelowTheWorldDropsAndObjectsAreDeletedAndMobsOnlyLeaveTheirChunk) {
  mob("m", 22);
  const std::string d = drop("a", 23);
  const std::string o = object("chest", 25.5);
  Region& region = *chunk(2, 25).region;
  for (const std::string& id : {std::string("m"), d, o}) {
    // entityObject picks the mobs, drops or objects map by kind; y -1.5 is below the world's
    // floor.
    world->entityObject(id == "m" ? "mob" : id == d ? "drop" : "object").get(id).set("y", -1.5);
  }
  frame();
  for (const std::string& id : {std::string("m"), d, o}) EXPECT_FALSE(listed(2, 25, id)) << id;
  EXPECT_TRUE(world->mobs.has("m"));
  EXPECT_FALSE(world->drops.has(d));
  EXPECT_FALSE(world->objects.has(o));
  // Deleting reaches the chunk's region as well, so the entity does not come back with the
  // region's file.
  EXPECT_FALSE(region.drops.has(d)) << "nor does the region's file keep it";
  EXPECT_FALSE(region.objects.has(o));
  for (const std::string& id : {std::string("m"), d, o})
    EXPECT_EQ(stepsOf(id == "m" ? "mob" : id == d ? "drop" : "object", id), 0);
}

TEST_F(WorldPassTest, AnEntityGoneFromTheWorldLeavesTheListThatStillNamedIt) {
  list(2, 25, "ghost_mob", "mob");
  list(2, 25, "dropghost", "drop");
  list(2, 25, "objectghost", "object");
  // A listed kind that is neither mob, drop nor object.
  list(2, 25, "other", "spirit");
  frame();
  for (const char* id : {"ghost_mob", "dropghost", "objectghost"}) EXPECT_FALSE(listed(2, 25, id)) << id;
  EXPECT_TRUE(listed(2, 25, "other")) << "an unknown kind is passed over";
}

// ---- lists that change while they are walked --------------------------------------

TEST_F(WorldPassTest, EntitiesLeavingTheWalkedListDoNotCutTheWalkShort) {
  // Drops that fell out are deleted one after the other while the list is
  // walked; the mob after them is still reached.
  std::vector<std::string> fallen;
  for (const char* name : {"a", "b", "c", "d"}) {
    // fallen.size() grows each pass, placing the drops at columns 17 to 20, all in chunk column 2.
    fallen.push_back(drop(name, 17 + fallen.size()));
    world->drops.get(fallen.back()).set("y", -2);
  }
  mob("m", 22);
  frame();
  for (const std::string& id : fallen) EXPECT_FALSE(world->drops.has(id));
  EXPECT_EQ(stepsOf("mob", "m"), 1);
  EXPECT_EQ(count("char01"), 2);
}

TEST_F(WorldPassTest, ADropMadeInTheWalkedChunkByAStepWaitsForTheNextFrame) {
  const std::string o = object("boulder", 22);
  mob("m", 25);
  std::string made;
  // The boulder breaks into drops in its step, as a mined object does.
  game->stepWatcher = [&](const std::string& kind, const std::string& id) {
    ++steps[kind + ":" + id];
    // made.empty() keeps the boulder from breaking again on later steps; made ends up holding the
    // last piece's id.
    if (id == o && made.empty()) {
      for (int i = 0; i < 20; ++i) made = drop("piece" + std::to_string(i), 22 + i * 0.1);
    }
  };
  frame();
  EXPECT_TRUE(listed(2, 25, made));
  // Twenty new drops join the walked chunk's list, yet none is stepped until the next frame.
  EXPECT_EQ(stepsOf("drop", made), 0);
  EXPECT_EQ(stepsOf("mob", "m"), 1) << "the rest of the list is walked";
  frame();
  EXPECT_EQ(stepsOf("drop", made), 1);
}

TEST_F(WorldPassTest, AMobMovingIntoALaterChunkIsVisitedOnceAndOneRemovedByAnEarlierStepNotAtAll) {
  // Listed in chunk column 2, standing in column 3: the visit moves it on.
  Value walker = mob("walker", 26);
  // mob() linked the walker to chunk column 3, where it stands; it is moved by hand to column 2 so
  // the visit has to move it on.
  chunk(3, 25).entities->remove("walker");
  list(2, 25, "walker", "mob");
  walker.set("lastInChunk", Value::map({{"x", 2}, {"y", 25}}));
  mob("victim", 27);
  game->stepWatcher = [&](const std::string& kind, const std::string& id) {
    ++steps[kind + ":" + id];
    // The victim stands in column 3, visited after the walker's chunk, so it is gone before its
    // turn.
    if (id == "walker") world->mobs.remove("victim");
  };
  frame();
  EXPECT_TRUE(listed(3, 25, "walker"));
  EXPECT_FALSE(listed(2, 25, "walker"));
  EXPECT_EQ(stepsOf("mob", "walker"), 1);
  EXPECT_EQ(stepsOf("mob", "victim"), 0);
  // The removed mob is also dropped from the list that still named it.
  EXPECT_FALSE(listed(3, 25, "victim"));
  EXPECT_EQ(count("char01"), 2);
}

// ---- drawing entities --------------------------------------------------------------

TEST_F(WorldPassTest, AMobsSpriteStandsOnItsFeetMirroredOrAsleep) {
  struct Case {
    const char* state;
    int direction;
    double left;
    int lightColumn;
  };
  // Feet at the view's centre (450, 180): the sprite's corner 8 pixels left,
  // 32 up; a mirrored sprite's first corner is its right one.
  for (const Case& c : {Case{"default", 1, 442, 20}, Case{"default", -1, 458, 20}, Case{"sleeping", 1, 450, 21},
                        Case{"sleeping", -1, 482, 21}}) {
    SCOPED_TRACE(::testing::Message() << c.state << " " << c.direction);
    Value player = world->mobs.get("char");
    // The frame draws before it steps, and the steps of the case before
    // moved the camera and re-posed the player: every case starts from the same pose.
    player.set("x", kPlayerX);
    player.set("y", kPlayerY);
    player.set("textureSet", 0);
    player.set("textureFrame", 1);
    game->camX = -kPlayerX;
    game->camY = -kPlayerY;
    player.set("state", c.state);
    player.set("textureDirection", c.direction);
    frame();
    // The player is the only "char01" quad here, so the first slot showing it is the player's.
    const int slot = slotOf("char01");
    ASSERT_GE(slot, 0);
    EXPECT_EQ(corner(*game->objectEntity, slot), (std::vector<double>{c.left, 148}));
    EXPECT_EQ(colourOf(slot), lit(Lighting::getBlockLight(*world, c.lightColumn, 201)));
  }
}

TEST_F(WorldPassTest, ADropIsDrawnAtHalfSizeBobbingWithAPhaseOfItsOwn) {
  drop("a", 21, 201, 0);
  drop("b", 23, 201, 0.5);
  frame();
  const auto& pool = *game->objectEntity;
  const auto& vertices = *pool.mesh->getVertices();
  std::vector<double> tops;
  for (std::int32_t slot = 0; slot < pool.size; ++slot) {
    auto clip = pool.clip->begin() + slot * 24;
    if (pool.isUnused(slot) || std::vector<double>(clip, clip + 4) != region("dirt")) continue;
    // Eighteen vertex values a slot; offset 6 is the x of the third vertex, so offset 6 minus
    // offset 0 is the quad's width.
    const std::size_t at = static_cast<std::size_t>(slot) * 18;
    EXPECT_EQ(vertices[at + 6] - vertices[at], 8) << "a 16-pixel item at half size";
    tops.push_back(vertices[at + 1]);
  }
  ASSERT_EQ(tops.size(), 2u);
  // Same row and same column, only r1 differs, so the different tops come from the phase.
  EXPECT_NE(tops[0], tops[1]) << "two drops at one height bob apart";
}

TEST_F(WorldPassTest, AnObjectShowsTheTextureOfItsStateAndItsDirection) {
  struct Case {
    const char* type;
    double x;
    Value data;
    const char* texture;
  };
  const Case cases[] = {
      {"chest", 10.5, Value::map(), "chest"},
      {"chest", 12.5, Value::map({{"chestType", "battered"}}), "chest_battered"},
      {"chest", 14.5, Value::map({{"chestType", "battered"}}), "chest_battered_open"},
      {"campfire", 18, Value::map({{"fuelTimers", Value::array({0, 3, 0})}}), "campfire_lit"},
      {"campfire", 22, Value::map({{"fuelTimers", Value::array({0, 0, 0})}}), "campfire"},
      {"door_wood", 25.5, Value::map({{"doorType", "door_wood_pine"}, {"isClosed", true}}), "door_wood_pine_closed"},
      {"door_wood", 27.5, Value::map({{"doorType", "door_wood_birch"}, {"isClosed", false}}), "door_wood_birch"},
      {"bed", 30, Value::map({{"direction", -1}}), "bed"},
  };
  for (const Case& c : cases) {
    const std::string id = object(c.type, c.x, c.data);
    ASSERT_FALSE(id.empty()) << c.texture;
    // An open chest inventory naming this chest is what makes it show its open texture.
    if (c.texture == std::string("chest_battered_open")) game->currentInventory = {INVENTORY_TYPE::CHEST, id};
  }
  frame();
  for (const Case& c : cases) EXPECT_EQ(count(c.texture), 1) << c.texture;
  // The plain chest at 10.5 keeps its closed texture while the battered one is open.
  EXPECT_EQ(count("chest_open"), 0);
}

TEST_F(WorldPassTest, AnObjectOfAKindThisVersionLacksStaysButIsNotDrawnAndIsLoggedOnce) {
  orvane::LogCapture log;
  for (const char* id : {"object901", "object902"}) {
    // Made by hand with a type no object kind knows, then linked to the chunk at column 22.5.
    world->objects.set(id, Value::map({{"id", id}, {"type", "statue_of_tomorrow"}, {"x", 22.5}, {"y", 200}}));
    world->linkEntityToChunk(id, "object", 22.5, 200);
  }
  frame();
  frame();
  // Two frames draw neither statue and log its kind only once.
  EXPECT_EQ(game->objectEntity->numQuads, 2) << "the player and the cursor frame only";
  std::size_t lines = 0;
  for (std::size_t at = 0;
       (at = log.text().find("Object kind unknown, not drawn: statue_of_tomorrow", at)) != std::string::npos; ++at) {
    ++lines;
  }
  EXPECT_EQ(lines, 1u);
  Region& region = *chunk(2, 25).region;
  for (const char* id : {"object901", "object902"}) {
    EXPECT_TRUE(world->objects.has(id));
    EXPECT_TRUE(region.objects.has(id)) << "kept for the region's file";
    EXPECT_TRUE(listed(2, 25, id));
    // Steps come from the latest frame only, so 1 means the unknown objects are still stepped each
    // frame.
    EXPECT_EQ(stepsOf("object", id), 1);
  }
}

TEST_F(WorldPassTest, WithoutTexturesEntitiesAreLoggedButStillSteppedAndRelinked) {
  Textures::blockTextureMap.erase("missing");
  Value ghost = mob("g", 22);
  ghost.set("graphicsType", "ghost");
  const std::string d = drop("a", 23);
  // The drop's texture is removed only after the drop exists, and the boulder's after the boulder,
  // so only drawing finds them gone.
  Textures::blockTextureMap.erase("dirt");
  const std::string o = object("boulder", 26);
  Textures::blockTextureMap.erase("boulder");
  orvane::LogCapture log;
  frame();
  EXPECT_TRUE(log.contains("Mob texture not found: ghost01"));
  EXPECT_TRUE(log.contains("(drop) Bad texture: dirt"));
  EXPECT_TRUE(log.contains("Object texture not found: boulder"));
  EXPECT_EQ(stepsOf("mob", "g"), 1);
  EXPECT_EQ(stepsOf("drop", d), 1);
  EXPECT_EQ(stepsOf("object", o), 1);
  // The ghost mob, the drop and the boulder are left out; only the player's quad remains.
  EXPECT_EQ(count("char01"), 1);
}

// ---- the cursor ---------------------------------------------------------------------

TEST_F(WorldPassTest, TheCrackShowsStagesOneToSevenOnTheEditedLayer) {
  // Crack stages are eighths of this value: damage / 8 shows break1, 7/8 break7, and a full value
  // or none shows no crack.
  const double damage = BlockInfo::get("stone").number("damageValue");
  ASSERT_GT(damage, 0);
  world->setBG(20, 199, "stone", false);
  world->setFG(22, 199, "air", false);
  struct Case {
    MINING_OR_PLACING action;
    int layer;
    int column;
    double blockDamage;
    const char* crack;  // "" for none
  };
  const Case cases[] = {
      {MINING_OR_PLACING::NEITHER, 1, 20, damage / 8, ""},
      {MINING_OR_PLACING::MINING, 1, 20, 0, ""},
      {MINING_OR_PLACING::MINING, 1, 20, damage / 8, "break1"},
      {MINING_OR_PLACING::PLACING, 1, 20, damage / 8, "break1"},
      {MINING_OR_PLACING::MINING, 1, 20, damage * 7 / 8, "break7"},
      {MINING_OR_PLACING::MINING, 1, 20, damage, ""},
      {MINING_OR_PLACING::MINING, 2, 20, damage / 4, "break2"},
      {MINING_OR_PLACING::MINING, 1, 22, damage / 8, ""},  // air has no damage value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.layer << " " << c.blockDamage / damage << " " << c.crack);
    game->miningOrPlacing = c.action;
    world->editLayer = c.layer;
    game->mouseOverX = c.column;
    game->mouseOverY = 199;
    game->blockDamage = c.blockDamage;
    // Cleared each case so the queue checks see this call only.
    game->foregroundScene->clear();
    game->renderBlockSelector();
    const auto& front = game->blockSelectorEntity;
    const auto& back = game->blockSelectorEntityBG;
    // An empty crack name means none, with no sprite queued on either layer.
    const bool drawn = *c.crack != 0;
    EXPECT_EQ(queued(*game->foregroundScene, front), drawn && c.layer == 1);
    EXPECT_EQ(queued(*game->foregroundScene, back), drawn && c.layer == 2);
    if (!drawn) continue;
    const auto& pool = c.layer == 1 ? *front : *back;
    EXPECT_EQ(clips(pool).at(0), region(c.crack));
    // Over the cell: column 20 is half a block left of the centre, row 199's
    // top is the view's centre row.
    EXPECT_EQ(pool.transform.getX(), 450 - 8);
    EXPECT_EQ(pool.transform.getY(), 180);
  }
}

TEST_F(WorldPassTest, TheCursorFrameShowsReachAndHidesInCinematicModeOrWhileLoading) {
  game->miningOrPlacing = MINING_OR_PLACING::MINING;
  game->blockDamage = BlockInfo::get("stone").number("damageValue") / 8;
  game->mouseOverY = 199;
  struct Case {
    int column;
    bool cinematic, loading;
    const char* frame;  // "" for none
    bool crack;
  };
  for (const Case& c : {Case{20, false, false, "blockSelector1", true}, Case{30, false, false, "blockSelector3", true},
                        Case{20, true, false, "", true}, Case{20, false, true, "", false}}) {
    SCOPED_TRACE(::testing::Message() << c.column << " " << c.cinematic << " " << c.loading);
    game->mouseOverX = c.column;
    game->cinematic = c.cinematic;
    game->loadingImportantChunks = c.loading;
    // Pool and queue are emptied each case so counts cover this call alone.
    game->objectEntity->clearPool();
    game->foregroundScene->clear();
    game->renderBlockSelector();
    EXPECT_EQ(queued(*game->foregroundScene, game->blockSelectorEntity), c.crack);
    if (*c.frame == 0) {
      EXPECT_EQ(game->objectEntity->numQuads, 0);
      continue;
    }
    // Column 30 is ten blocks from column 20 and gets a different frame texture, the one for a
    // cell further out.
    ASSERT_EQ(game->objectEntity->numQuads, 1);
    EXPECT_EQ(clips(*game->objectEntity).at(0), region(c.frame));
    // The frame is tinted by the light of the cell under the mouse.
    EXPECT_EQ(colourOf(0), lit(Lighting::getBlockLight(*world, c.column, 199)));
  }
}

// ---- composition ----------------------------------------------------------------------

TEST_F(WorldPassTest, TheLayersAreZoomedAboutTheCentreAndNeverShrunk) {
  struct Case {
    // drawn is the scale actually used: a zoom below 1 is drawn at 1.
    double zoom, drawn;
  };
  game->paused = true;
  for (const Case& c : {Case{0.5, 1}, Case{1, 1}, Case{2, 2}}) {
    SCOPED_TRACE(c.zoom);
    game->screenZoom = c.zoom;
    target->clear();
    ++main.tick;
    game->renderWorld();
    const auto& fg = game->foregroundEntity->transform;
    EXPECT_EQ(fg.values[0], 900 * c.drawn);
    EXPECT_EQ(fg.values[5], 360 * c.drawn);
    EXPECT_EQ(fg.getX(), 450);
    EXPECT_EQ(fg.getY(), 180);
    const auto& objects = game->objectEntity->transform;
    EXPECT_EQ(objects.values[0], c.drawn);
    // The objects are scaled about the screen's centre: at zoom 2 the shift is 450 - 900 = -450,
    // so x 450 still lands at 450 and y 180 at 180.
    EXPECT_EQ(objects.getX(), 450 - 450 * c.drawn);
    EXPECT_EQ(objects.getY(), 180 - 180 * c.drawn);
    EXPECT_TRUE(queued(*target, game->foregroundEntity));
    EXPECT_TRUE(queued(*target, game->objectEntity));
    // The pass draws the foreground target into its image, emptying that queue.
    EXPECT_TRUE(game->foregroundScene->renderQueue.empty()) << "the foreground target was drawn";
  }
}

TEST_F(WorldPassTest, TheZoomEasesTowardItsTargetUnlessPausedOrInAnInventory) {
  game->screenZoom = 2;
  setInventory(true);
  frame();
  // With an inventory open the zoom does not move toward its target.
  EXPECT_EQ(game->screenZoom, 2);
  setInventory(false);
  const double target = game->getMouseZoom();
  frame();
  // Closed, one frame moves the zoom a third of the way from 2 toward the mouse's target zoom.
  EXPECT_DOUBLE_EQ(game->screenZoom, 2 + (target - 2) / 3);
}

}  // namespace
