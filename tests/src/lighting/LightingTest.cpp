#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lighting/Lighting.h"
#include "orvane/Log.h"
#include "orvane/QuadPoolEntity.h"
#include "src/lighting/LightingFixture.h"

namespace {

std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

Light radial(double x, double y, std::int32_t size, std::int32_t colour) {
  Light light;
  light.lightSourceType = "radial";
  light.x = x;
  light.y = y;
  light.lightSourceSize = size;
  light.lightSourceColor = colour;
  return light;
}

class LightingTest : public LightingTestBase {};

}  // namespace

// ---- colour arithmetic ----

TEST(LightingColours, LightDampen) {
  struct Case {
    std::uint32_t colour;
    int water, green;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {0xFFFFFF, 0, 0, 0},
      {0x123456, 0, 0, 0},
      // One water block: about half the red, 85% of the green, 95% of the
      // blue survive.
      {0xFFFFFF, 1, 0, argb(0, 127, 38, 12)},
      // One green block: green survives best.
      {0xFFFFFF, 0, 1, argb(0, 127, 12, 63)},
      // Water and green together tint less than either alone.
      {0xFFFFFF, 1, 1, argb(0, 63, 1, 3)},
      {0xFFFFFF, 2, 0, argb(0, 191, 70, 24)},
      {0x5097BB, 3, 0, argb(0, 70, 58, 26)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lighting::lightDampen(c.colour, c.water, c.green), c.expected)
        << std::hex << c.colour << " water " << c.water << " green " << c.green;
  }
  // The tinted colour keeps alpha and subtracts what was lost.
  EXPECT_EQ(Lighting::tinted(0xFFFFFF, 200, 1, 0), argb(200, 128, 217, 243));
}

TEST(LightingColours, MixColorsAdditiveAndSetPixelOfChunk) {
  EXPECT_EQ(Lighting::mixColorsAdditive(argb(0, 16, 32, 48), argb(255, 32, 32, 32)), argb(255, 48, 64, 80));
  EXPECT_EQ(Lighting::mixColorsAdditive(argb(0, 240, 240, 240), argb(255, 32, 32, 32)), argb(255, 255, 255, 255));
  EXPECT_EQ(Lighting::mixColorsAdditive(argb(9, 16, 32, 48), argb(0, 200, 200, 200)), argb(255, 16, 32, 48));
  // Half alpha adds half, floored after the addition.
  EXPECT_EQ(Lighting::mixColorsAdditive(argb(0, 1, 0, 0), argb(128, 3, 254, 1)), argb(255, 2, 127, 0));

  Lighting::LightMapPixels pixels{};
  Lighting::setPixelOfChunk(pixels, 12, 0, 7);
  Lighting::setPixelOfChunk(pixels, 0, -1, 7);
  Lighting::setPixelOfChunk(pixels, -1, 11, 7);
  for (std::uint32_t p : pixels) EXPECT_EQ(p, 0u);
  Lighting::setPixelOfChunk(pixels, 11, 11, 7);
  Lighting::setPixelOfChunk(pixels, 3, 1, 9);
  EXPECT_EQ(pixels[143], 7u);
  EXPECT_EQ(pixels[15], 9u);
}

TEST(LightingAtlas, GetUV) {
  const std::pair<int, orvane::Point> cases[] = {{0, orvane::Point(0, 0)},
                                                 {31, orvane::Point(12, 12)},
                                                 {899, orvane::Point(348, 348)},
                                                 {29, orvane::Point(348, 0)}};
  for (const auto& [index, uv] : cases) EXPECT_EQ(Lighting::getUV(index), uv) << index;
  // One point, overwritten by every call.
  const orvane::Point& first = Lighting::getUV(0);
  Lighting::getUV(31);
  EXPECT_EQ(first, orvane::Point(12, 12));
}

// ---- sky light ----

TEST_F(LightingTest, OpenSkyAtNightKeepsOnlyTheAmbientLight) {
  setTime(60);
  WorldChunk* chunk = world->createChunk(2, 20);
  ASSERT_TRUE(Lighting::renderChunk(*chunk, *world));
  // Ambient alpha 159 of 0x5097BB; the sun below the horizon adds nothing.
  const std::uint32_t expected = Lighting::mixColorsAdditive(Lighting::mixColorsAdditive(0, 0x00FFEEEE), 0x9F5097BB);
  EXPECT_EQ(expected, argb(255, 49, 94, 116));
  for (int px = 0; px < 12; ++px) {
    for (int py = 0; py < 12; ++py) EXPECT_EQ(mapPixel(*chunk, px, py), expected) << px << "," << py;
  }
}

TEST_F(LightingTest, NoonSunUnderAnOverhang) {
  // Block (20, 161) has a wall behind it and five stones above it, which
  // darken the straight-up ray fully; the column to its left is open. At
  // noon the sun's x is -cos(pi / 2), a hair below zero, so the sun ray
  // climbs the column to the left and reaches open sky at once: alpha 223.
  fill(20, 161, 20, 161, "air", "stone");
  fill(20, 162, 20, 166, "stone", "air");
  WorldChunk* chunk = world->createChunk(2, 20);
  ASSERT_TRUE(Lighting::renderChunk(*chunk, *world));
  EXPECT_EQ(blockPixel(*chunk, 20, 161),
            Lighting::mixColorsAdditive(Lighting::mixColorsAdditive(0, 0xDFFFEEEE), 0x005097BB));

  // An hour after sunrise the sun stands 45 degrees high: 223.125 * sin 45.
  setTime(12.5);
  EXPECT_EQ(
      Lighting::renderLightPoint(*world, 0, 300, Lighting::sky) & 0xFFFFFFu,
      Lighting::mixColorsAdditive(Lighting::mixColorsAdditive(0, argb(157, 0xFF, 0xEE, 0xEE)), 0x9F5097BB) & 0xFFFFFFu);
}

TEST_F(LightingTest, DeepUndergroundAndBelowRowZeroIsDark) {
  fill(10, 150, 30, 190, "stone", "stone");
  WorldChunk* cave = world->createChunk(2, 20);
  ASSERT_TRUE(Lighting::renderChunk(*cave, *world));
  EXPECT_EQ(mapPixel(*cave, 5, 5), 0xFF000000u);

  WorldChunk* bottom = world->createChunk(2, 0);
  ASSERT_TRUE(Lighting::renderChunk(*bottom, *world));
  // The rim rows -1 and -2 get neither sun nor ambient light; row 0 is lit.
  EXPECT_EQ(blockPixel(*bottom, 17, -1), 0xFF000000u);
  EXPECT_EQ(blockPixel(*bottom, 17, -2), 0xFF000000u);
  EXPECT_EQ(blockPixel(*bottom, 17, 0), 0xFFFFFFFFu);
}

TEST_F(LightingTest, WaterTintsTheSkyBlue) {
  setTime(60);
  // A pool: the ambient ray of a block at its bottom passes three water
  // blocks before it reaches open sky.
  fill(20, 160, 20, 160, "water", "stone");
  fill(20, 161, 20, 162, "water", "stone");
  WorldChunk* chunk = world->createChunk(2, 20);
  ASSERT_TRUE(Lighting::renderChunk(*chunk, *world));
  EXPECT_EQ(blockPixel(*chunk, 20, 160), Lighting::mixColorsAdditive(Lighting::mixColorsAdditive(0, 0x00FFEEEE),
                                                                     Lighting::tinted(0x5097BB, 159, 3, 0)));
  EXPECT_EQ(Lighting::renderLightPoint(*world, 20, 160, Lighting::sky),
            Lighting::mixColorsAdditive(0xFF000000u, Lighting::tinted(0x5097BB, 140, 3, 0)))
      << "the single-block ray counts each water block as a tenth of a hit";
}

// ---- point lights ----

TEST_F(LightingTest, RenderLightPointFalloff) {
  // Nothing between: the ray stops at its first step beyond 3 blocks
  // (d = 3.6875), so alpha = floor(255 * sqrt(1 - 3.6875 / 8)).
  Light light = radial(10.5, 300.5, 8, 0xFFFFFF);
  EXPECT_EQ(Lighting::renderLightPoint(*world, 13, 300, light), 0xBBFFFFFFu);
  // Size 0 gives every block nothing.
  EXPECT_EQ(Lighting::renderLightPoint(*world, 11, 300, radial(10.5, 300.5, 0, 0xFFFFFF)) >> 24, 0u);
  // Each stone in the way takes 1 / 5.5 off v: floor(255 * sqrt(0.5390625 - 2 / 5.5)).
  fill(11, 300, 12, 300, "stone", "air");
  EXPECT_EQ(Lighting::renderLightPoint(*world, 13, 300, light) >> 24, 106u);
  // A light of an unknown type is a point light here.
  light.lightSourceType = "strange";
  EXPECT_EQ(Lighting::renderLightPoint(*world, 13, 300, light) >> 24, 106u);
}

TEST_F(LightingTest, TorchInAnOpenAndAWalledRoom) {
  setTime(60);
  // A room deep in stone, rows 160 to 166, with a torch on its floor.
  fill(8, 150, 32, 190, "stone", "stone");
  fill(13, 160, 27, 166, "air", "stone");
  ASSERT_TRUE(world->setFG(17, 160, "torch", false));
  WorldChunk* chunk = world->createChunk(2, 20);
  ASSERT_TRUE(Lighting::renderChunk(*chunk, *world));

  // The torch's own block has its colour at full strength.
  EXPECT_EQ(blockPixel(*chunk, 17, 160), 0xFFFFBB77u);
  // Along the floor the light falls off with distance.
  std::vector<int> open;
  for (int x = 17; x <= 25; ++x) open.push_back(brightness(blockPixel(*chunk, x, 160)));
  for (std::size_t i = 1; i < open.size(); ++i) EXPECT_LT(open[i], open[i - 1]) << "x " << 17 + i;
  EXPECT_GT(open.back(), 0);
  // Below the floor the first stone face is lit, deeper stone is darker.
  EXPECT_GT(brightness(blockPixel(*chunk, 17, 159)), brightness(blockPixel(*chunk, 17, 158)));

  // A wall four blocks thick: its face is lit, nothing gets beyond it.
  fill(19, 160, 22, 166, "stone", "stone");
  ASSERT_TRUE(Lighting::renderChunk(*chunk, *world));
  EXPECT_EQ(brightness(blockPixel(*chunk, 18, 160)), open[1]);
  EXPECT_GT(brightness(blockPixel(*chunk, 19, 160)), 0);
  EXPECT_LT(brightness(blockPixel(*chunk, 20, 160)), open[3]);
  for (int x = 23; x <= 25; ++x) {
    for (int y = 160; y <= 166; ++y) EXPECT_EQ(blockPixel(*chunk, x, y), 0xFF000000u) << x << "," << y;
  }
}

TEST_F(LightingTest, PointLightOfSizeZeroLightsOnlyItsOwnPixel) {
  setTime(60);
  fill(8, 150, 32, 190, "stone", "stone");
  WorldChunk* chunk = world->createChunk(2, 20);
  chunk->lights.emplace();
  Light light = radial(20.5, 163.5, 0, 0x336699);
  light.origin = Light::Origin{"test", 20, 163, "x"};
  chunk->lights->set("bX4Y3", light);
  ASSERT_TRUE(Lighting::renderChunk(*chunk, *world));
  for (int x = 14; x <= 25; ++x) {
    for (int y = 158; y <= 169; ++y) {
      EXPECT_EQ(blockPixel(*chunk, x, y), x == 20 && y == 163 ? 0xFF336699u : 0xFF000000u) << x << "," << y;
    }
  }
}

TEST_F(LightingTest, UnknownLightTypeIsLoggedAndAddsNothing) {
  setTime(60);
  fill(8, 150, 32, 190, "stone", "stone");
  WorldChunk* chunk = world->createChunk(2, 20);
  Lighting::LightMapPixels map{};
  orvane::LogCapture log;
  Light light = radial(20.5, 163.5, 8, 0xFFFFFF);
  light.lightSourceType = "strange";
  Lighting::renderLight(*world, *chunk, light, map);
  EXPECT_TRUE(log.contains("Invalid light source type!"));
  for (std::uint32_t p : map) EXPECT_EQ(p, 0u);
}

// ---- gathering lights ----

TEST_F(LightingTest, GatheringDropsLightsWhoseOwnerIsGone) {
  fill(16, 159, 30, 159, "stone", "air");
  ASSERT_TRUE(world->setFG(17, 160, "torch", false));
  ASSERT_TRUE(world->setFG(22, 160, "torch", false));
  // A light without an owner; one too small and far to reach chunk (2, 20);
  // one owned by a placed object.
  world->setLight(25, 165);
  world->setLight(37, 183, "radial", 1, 0xFFFFFF, Light::Origin{"mark", 37, 183, "m"});
  ASSERT_TRUE(world->addObject("campfire", 12, 160).isMap());
  const std::string campfire = world->objects.asMap().keys().back();
  world->setLight(12, 161, "radial", 4, 0xFF9933, Light::Origin{"object", 12, 160, campfire});

  WorldChunk* chunk = world->createChunk(2, 20);
  std::vector<Light> lights = Lighting::getNearbyLights(*world, *chunk);
  ASSERT_EQ(lights.size(), 4u);
  EXPECT_EQ(lights[0].lightSourceType, "sky");
  EXPECT_EQ(lights[1].x, 12.5);
  EXPECT_EQ(lights[2].x, 17.5);
  EXPECT_EQ(lights[3].x, 22.5);
  EXPECT_FALSE(world->findChunk(3, 20)->lights->has("bX1Y5")) << "a light without an owner is removed";
  EXPECT_TRUE(world->findChunk(4, 22)->lights->has("bX5Y7"));

  // The first torch's cell is overwritten behind the world's back: its light
  // goes, with a word in the log, the next time any chunk within 2 chunks
  // gathers lights.
  chunk->getBlock(1, 0, true)->fg = BlockId("stone");
  orvane::LogCapture log;
  lights = Lighting::getNearbyLights(*world, *world->createChunk(4, 21));
  EXPECT_TRUE(log.contains("You aren't a torch!"));
  EXPECT_FALSE(chunk->lights->has("bX1Y0"));
  EXPECT_TRUE(chunk->lights->has("bX6Y0"));

  // An object light whose object is gone goes the same way.
  world->objects.remove(campfire);
  log.clear();
  lights = Lighting::getNearbyLights(*world, *chunk);
  EXPECT_TRUE(log.contains("You aren't a " + campfire + "!"));
  EXPECT_EQ(lights.size(), 2u);
}

TEST_F(LightingTest, BlockLightIsCachedUntilABakeRelightsTheBlock) {
  setTime(60);
  WorldChunk* chunk = world->createChunk(2, 20);
  const std::uint32_t open = Lighting::getBlockLight(*world, 20, 163);
  EXPECT_EQ(open, Lighting::mixColorsAdditive(0xFF000000u, 0x9F5097BB));
  // Cached: a block change alone does not show.
  fill(8, 150, 32, 190, "stone", "stone");
  EXPECT_EQ(Lighting::getBlockLight(*world, 20, 163), open);
  // Baking the chunk forgets the blocks it relit.
  ASSERT_TRUE(Lighting::renderChunk(*chunk, *world));
  EXPECT_EQ(Lighting::getBlockLight(*world, 20, 163), 0xFF000000u);
  // Outside the chunks in memory: opaque black, not cached.
  EXPECT_EQ(Lighting::getBlockLight(*world, 20, 1000), 0xFF000000u);
  EXPECT_FALSE(Lighting::lightingCache.contains(Lighting::cacheKey(20, 1000)));
}

TEST_F(LightingTest, CacheIsEmptiedAfterSixtySecondsOfPlay) {
  Lighting::lightingCache[Lighting::cacheKey(1, 2)] = 5;
  for (double t = 0; t <= 60; t += 0.5) Lighting::clearCacheIfDue(t);
  EXPECT_EQ(Lighting::lightingCache.size(), 1u);
  Lighting::clearCacheIfDue(60.25);
  EXPECT_TRUE(Lighting::lightingCache.empty());
  EXPECT_EQ(Lighting::lastLightingCacheClear, 60.25);
  // A clock that went back (another world) empties it too.
  Lighting::lightingCache[Lighting::cacheKey(1, 2)] = 5;
  Lighting::clearCacheIfDue(0);
  EXPECT_TRUE(Lighting::lightingCache.empty());
}

// ---- slots and relighting ----

TEST_F(LightingTest, SlotsAreReusedAcrossFrames) {
  WorldChunk* a = world->createChunk(2, 20);
  WorldChunk* b = world->createChunk(3, 20);
  const std::int32_t key = WorldChunk::lightingKeyIndex;
  app.tick = 7;
  Lighting::renderChunk(*a, *world);
  Lighting::renderChunk(*b, *world);
  EXPECT_EQ(a->lightingIndex, 0);
  EXPECT_EQ(a->lightingKey, key + 1);
  EXPECT_EQ(b->lightingIndex, 1);
  EXPECT_EQ(b->lightingKey, key + 2);
  EXPECT_EQ(Lighting::chunksLitThisFrame, 2);
  // A relight keeps the slot.
  Lighting::renderChunk(*a, *world);
  EXPECT_EQ(a->lightingIndex, 0);
  EXPECT_EQ(a->lightingKey, key + 1);

  // A later frame: a new chunk takes slot 1 from b, and b, drawn in the same
  // frame, is baked afresh into slot 2.
  app.tick = 8;
  WorldChunk* c = world->createChunk(4, 20);
  Lighting::renderChunk(*c, *world);
  EXPECT_EQ(c->lightingIndex, 1);
  EXPECT_FALSE(Lighting::hasValidLightMap(*b));
  EXPECT_TRUE(Lighting::hasValidLightMap(*a));
  Lighting::relightIfDue(*b, *world);
  EXPECT_EQ(b->lightingIndex, 2);
  EXPECT_EQ(b->lightingKey, key + 4);
  EXPECT_TRUE(Lighting::hasValidLightMap(*b));
}

TEST_F(LightingTest, ADrawnChunkKeepsItsSlotForTheFrame) {
  WorldChunk* drawn = world->createChunk(2, 20);
  app.tick = 7;
  Lighting::renderChunk(*drawn, *world);
  app.tick = 8;
  Lighting::entity->clearPool();
  Lighting::addChunkQuad(*drawn);
  EXPECT_EQ(Lighting::entity->numQuads, 1);
  EXPECT_EQ(Lighting::slots[0].tick, 8);
  // Drawn at the chunk's place (y up), its own 8 by 8 texels.
  const std::vector<double>& clip = *Lighting::entity->clip;
  EXPECT_EQ(std::vector<double>(clip.begin(), clip.begin() + 4), (std::vector<double>{2, 2, 8, 8}));
  const auto& corners = *Lighting::entity->mesh->vertices->value;
  EXPECT_EQ(corners[0], 256);
  EXPECT_EQ(corners[1], -21 * 128);

  // A chunk baked later in the frame passes the slot by.
  WorldChunk* other = world->createChunk(3, 20);
  Lighting::renderChunk(*other, *world);
  EXPECT_EQ(other->lightingIndex, 1);
  EXPECT_TRUE(Lighting::hasValidLightMap(*drawn));
}

TEST_F(LightingTest, AFrameThatRunsOutOfSlotsDefersTheRest) {
  app.tick = 3;
  std::vector<WorldChunk*> chunks;
  for (int cx = 0; cx < 18; ++cx) {
    for (int cy = 0; cy < 51; ++cy) chunks.push_back(world->createChunk(cx, cy));
  }
  for (int i = 0; i < Lighting::kSlotCount; ++i)
    ASSERT_TRUE(Lighting::renderChunk(*chunks[static_cast<std::size_t>(i)], *world));
  WorldChunk* late = chunks[static_cast<std::size_t>(Lighting::kSlotCount)];
  EXPECT_FALSE(Lighting::renderChunk(*late, *world));
  EXPECT_EQ(late->lightingIndex, -1);
  EXPECT_EQ(late->staleLighting, 0);
  EXPECT_EQ(Lighting::chunksLitThisFrame, Lighting::kSlotCount);

  // Next frame it is baked into a slot taken from an earlier chunk.
  app.tick = 4;
  Lighting::relightIfDue(*late, *world);
  EXPECT_TRUE(Lighting::hasValidLightMap(*late));
  EXPECT_EQ(late->staleLighting, -1);
}

TEST_F(LightingTest, RelightCountdown) {
  WorldChunk* chunk = world->createChunk(2, 20);
  Lighting::renderChunk(*chunk, *world);
  ASSERT_EQ(Lighting::chunksLitThisFrame, 1);

  // Baked on the drawn frame on which the count goes from 0 to -1.
  chunk->staleLighting = 2;
  const int expectedLit[] = {1, 1, 2, 2};
  const int expectedStale[] = {1, 0, -1, -1};
  for (int frame = 0; frame < 4; ++frame) {
    Lighting::relightIfDue(*chunk, *world);
    EXPECT_EQ(Lighting::chunksLitThisFrame, expectedLit[frame]) << "frame " << frame;
    EXPECT_EQ(chunk->staleLighting, expectedStale[frame]) << "frame " << frame;
  }

  // A chunk without a valid map is baked at once, whatever its count.
  WorldChunk* fresh = world->createChunk(3, 20);
  fresh->staleLighting = 5;
  Lighting::relightIfDue(*fresh, *world);
  EXPECT_EQ(Lighting::chunksLitThisFrame, 3);
  EXPECT_EQ(fresh->staleLighting, -1);
  EXPECT_TRUE(Lighting::hasValidLightMap(*fresh));
}

TEST_F(LightingTest, InitMakesEveryChunkTakeANewSlot) {
  WorldChunk* chunk = world->createChunk(2, 20);
  Lighting::renderChunk(*chunk, *world);
  ASSERT_TRUE(Lighting::hasValidLightMap(*chunk));
  Lighting::init();
  EXPECT_FALSE(Lighting::hasValidLightMap(*chunk));
  EXPECT_EQ(Lighting::image->width, 360u);
  EXPECT_EQ(Lighting::entity->layer, 18);
  EXPECT_TRUE(Lighting::entity->isTransparent);
  EXPECT_EQ(*Lighting::entity->customBlendFunc, (std::vector<std::int32_t>{0x0306, 0, 0, 1}));
  EXPECT_EQ(Lighting::sky.lightSourceColor, 0xFFEEEE);
  EXPECT_EQ(Lighting::sky.lightSourceSize, 5);
}
