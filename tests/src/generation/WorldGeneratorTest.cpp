// The driver (steps, neighbours, finishing) and the biome and height model
// as the world holds it.

#include <cmath>
#include <limits>
#include <vector>

#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "src/generation/GenerationFixture.h"

using orvane::Value;

namespace {

class WorldGeneratorTest : public GenerationTest {};

// Builds the two-element array, general biome then specific biome, in which a region stores its
// biome and in which getBiomeOfChunk returns it.
Value pair(const char* biome, const char* specific) { return Value::array({biome, specific}); }

}  // namespace

// Stages 1, 3, 5, 7 and 8 advance in ten tenth-steps and the other ten stages in one whole step
// each, so 5 × 10 + 10 = 60 calls carry genStage from 1 to 16, and one more call finishes at 100:
// 61 calls in all.
TEST_F(WorldGeneratorTest, ARegionTakesSixtyOneCallsInTheWrittenSteps) {
  makeWorld(77);
  Region& r = region(0);
  world->toGenerate.set(0, true);
  std::vector<double> steps;
  while (!r.generated) {
    r.generate();
    steps.push_back(r.genStage);
    // Ends the test rather than looping forever if generated never turns true.
    ASSERT_LT(steps.size(), 100u);
  }
  std::vector<double> expected;
  double g = 1;
  for (int stage = 1; stage <= 15; ++stage) {
    const bool tenths = stage == 1 || stage == 3 || stage == 5 || stage == 7 || stage == 8;
    for (int i = 0; i < (tenths ? 10 : 1); ++i) {
      // Built with the generator's own nextTenth so that both vectors hold identical doubles and
      // compare exactly.
      g = tenths ? WorldGenerator::nextTenth(g) : stage + 1.0;
      expected.push_back(g);
    }
  }
  expected.push_back(100);
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(steps.size(), 61u);
  EXPECT_FALSE(world->toGenerate.has(0));
}

TEST_F(WorldGeneratorTest, ARegionWaitsForBothNeighboursToLoad) {
  makeWorld(5);
  Region& r = region(0);
  for (int side : {-1, 1}) {
    Region& neighbour = region(side);
    neighbour.isLoaded = false;
    for (int i = 0; i < 3; ++i) r.generate();
    EXPECT_EQ(r.genStage, 1.0) << side;
    EXPECT_EQ(fg(0, 0), "air") << side;
    neighbour.isLoaded = true;
  }
  r.generate();
  EXPECT_EQ(r.genStage, 1.1);
  EXPECT_EQ(fg(0, 0), "stone");
}

// Neighbours 3 and 5 are not loaded beforehand: looking them up during the step loads them, and
// the step still advances to 1.1.
TEST_F(WorldGeneratorTest, LookingUpTheNeighboursLoadsThem) {
  makeWorld(5);
  region(4).generate();
  EXPECT_TRUE(world->loadedRegions.has(3));
  EXPECT_TRUE(world->loadedRegions.has(5));
  EXPECT_EQ(region(4).genStage, 1.1);
}

// A region already generated keeps stage 100 and keeps its toGenerate mark.
TEST_F(WorldGeneratorTest, AFinishedRegionIsLeftAlone) {
  makeWorld(5);
  Region& r = region(0);
  r.generated = true;
  r.genStage = 100;
  world->toGenerate.set(0, true);
  r.generate();
  EXPECT_EQ(r.genStage, 100);
  EXPECT_TRUE(world->toGenerate.has(0));
  // It does not even look its neighbours up.
  EXPECT_FALSE(world->loadedRegions.has(-1));
}

// Fractional, too high, too low and NaN stages all finish at once: generated, stage 100, no longer
// marked, and no terrain written at (10, 0).
TEST_F(WorldGeneratorTest, StagesOutsideOneToFifteenFinishWithoutTerrain) {
  int round = 0;
  for (double stage : {16.0, 0.0, 0.5, 17.25, 99.0, std::numeric_limits<double>::quiet_NaN()}) {
    // A world of its own each: the finished region is on the disk at once.
    makeWorld(5, "outside" + std::to_string(round++));
    Region& r = region(0);
    r.genStage = stage;
    world->toGenerate.set(0, true);
    r.generate();
    EXPECT_TRUE(r.generated) << stage;
    EXPECT_EQ(r.genStage, 100) << stage;
    EXPECT_FALSE(world->toGenerate.has(0)) << stage;
    EXPECT_EQ(fg(10, 0), "air") << stage;
  }
}

// needsSave is cleared before each call so that the call alone must set it, both for a tenth step
// (3.4 to 3.5) and for the finishing call from 16.
TEST_F(WorldGeneratorTest, EveryStepMarksTheRegionForSaving) {
  makeWorld(5);
  Region& r = region(0);
  // Plains on both sides: the relief tenths write nothing.
  region(-1).biome = pair("plain", "grassy plain");
  r.biome = pair("plain", "grassy plain");
  r.genStage = 3.4;
  r.needsSave = false;
  r.generate();
  EXPECT_EQ(r.genStage, 3.5);
  EXPECT_TRUE(r.needsSave);
  r.genStage = 16;
  r.needsSave = false;
  r.generate();
  EXPECT_TRUE(r.generated);
  EXPECT_TRUE(r.needsSave);
}

// Known values for region 0 under seeds 0 and 1, which must also be found cached on the region
// after the queries.
TEST_F(WorldGeneratorTest, WorkedValuesThroughTheWorld) {
  struct Case {
    std::int32_t seed;
    const char* biome;
    const char* specific;
    std::int32_t spot, height;
  } cases[] = {{0, "hills", "hills", 103, 227}, {1, "forest", "orange forest", 37, 202}};
  for (const auto& c : cases) {
    makeWorld(c.seed);
    EXPECT_EQ(WorldGenerator::getBiomeOfChunk(0, *world), pair(c.biome, c.specific));
    EXPECT_EQ(WorldGenerator::getBiomeSpot(0, *world), c.spot);
    EXPECT_EQ(WorldGenerator::getHeightOfChunk(0, *world), c.height);
    // Cached in the region.
    EXPECT_EQ(region(0).biome, pair(c.biome, c.specific));
    EXPECT_EQ(region(0).biomeSpot, c.spot);
    EXPECT_EQ(region(0).startHeight, c.height);
  }
}

// A region's biome and height begin at its spot; columns before the spot take region -1's values.
// With region 0's spot at 103 and region -1 set to desert at 220, columns 0 to 102 read desert at
// 220.
TEST_F(WorldGeneratorTest, ColumnsLeftOfTheSpotBelongToThePreviousRegion) {
  makeWorld(0);
  region(-1).biome = pair("desert", "desert");
  region(-1).startHeight = 220;
  // Region 0: hills from its spot, column 103, at height 227.
  EXPECT_EQ(WorldGenerator::getBiomeAtX(102, *world), "desert");
  EXPECT_EQ(WorldGenerator::getHeightOfChunkAtX(102, *world), 220);
  EXPECT_EQ(WorldGenerator::getBiomeAtX(103, *world), "hills");
  EXPECT_EQ(WorldGenerator::getSpecificBiomeAtX(149, *world), "hills");
  EXPECT_EQ(WorldGenerator::getHeightOfChunkAtX(103, *world), 227);
  EXPECT_EQ(WorldGenerator::getBiomeAtX(0, *world), "desert");

  // Negative columns divide downward: column -1 is region -1's, -150 its
  // first column, which lies left of any spot.
  region(-2).biome = pair("beach", "beach");
  // Region -1 spans columns -150 to -1; with its spot at -110, columns -150 to -111 read region
  // -2's beach.
  region(-1).biomeSpot = -150 + 40;
  EXPECT_EQ(WorldGenerator::getBiomeAtX(-1, *world), "desert");
  EXPECT_EQ(WorldGenerator::getBiomeAtX(-150, *world), "beach");
  EXPECT_EQ(WorldGenerator::getBiomeAtX(-111, *world), "beach");
  EXPECT_EQ(WorldGenerator::getBiomeAtX(-110, *world), "desert");

  // A pair that is short or empty reads as no biome.
  region(5).biome = Value::array({"plain"});
  region(5).biomeSpot = 750;
  EXPECT_EQ(WorldGenerator::getBiomeAtX(760, *world), "plain");
  EXPECT_EQ(WorldGenerator::getSpecificBiomeAtX(760, *world), "");
  region(5).biome = Value::array();
  EXPECT_EQ(WorldGenerator::getBiomeAtX(760, *world), "");
}

// Region 7 spans columns 1050 to 1199, and its spot lies 37 to 112 columns into it. The three
// values must survive saving, closing and reopening the world from its save.
TEST_F(WorldGeneratorTest, AQueryCreatesTheRegionAndTheStoredValueIsTheSame) {
  makeWorld(31337, "query");
  EXPECT_FALSE(world->loadedRegions.has(7));
  const std::int32_t spot = WorldGenerator::getBiomeSpot(7, *world);
  EXPECT_TRUE(world->loadedRegions.has(7));
  EXPECT_GE(spot, 7 * 150 + 37);
  EXPECT_LE(spot, 7 * 150 + 112);
  const Value biome = WorldGenerator::getBiomeOfChunk(7, *world);
  const std::int32_t height = WorldGenerator::getHeightOfChunk(7, *world);

  region(7).needsSave = true;
  world->saveAll();
  world->close();
  std::shared_ptr<World> opened;
  World::fromSave(
      "query", [&](std::shared_ptr<World> w) { opened = std::move(w); }, [] {});
  ASSERT_TRUE(opened);
  world = opened;
  World::currentGame = world;
  EXPECT_EQ(region(7).biomeSpot, spot);
  EXPECT_EQ(region(7).biome, biome);
  EXPECT_EQ(region(7).startHeight, height);
}

// wrapped logs the prefix plus the exception's message, or "null" when the thrown value is not a
// std::exception, and then returns normally. Work that does not throw runs and logs nothing.
TEST_F(WorldGeneratorTest, WrappedWorkLogsAndGoesOn) {
  orvane::LogCapture log;
  int after = 0;
  WorldGenerator::wrapped("Error at mine generation: ", [] { throw std::runtime_error("cell gone"); });
  WorldGenerator::wrapped("Error at ore generation: ", [] { throw 42; });
  WorldGenerator::wrapped("Error at cavern generation: ", [&] { ++after; });
  EXPECT_TRUE(log.contains("Error at mine generation: cell gone\n")) << log.text();
  EXPECT_TRUE(log.contains("Error at ore generation: null\n")) << log.text();
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(log.contains("cavern"));
}
