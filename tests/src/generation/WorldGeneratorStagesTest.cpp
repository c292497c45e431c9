// The stages on small made-up worlds, and the rules every generated start
// keeps.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "orvane/Log.h"
#include "src/generation/GenerationFixture.h"

using orvane::Value;

namespace {

class WorldGeneratorStagesTest : public GenerationTest {
 protected:
  // Region rx (and its neighbours) in memory with fixed biomes, spots and
  // heights, so a stage can run on it alone.
  Region& prepare(std::int32_t rx, const char* biome, std::int32_t height, std::int32_t spotOffset = 60) {
    for (std::int32_t n = rx - 1; n <= rx + 1; ++n) {
      Region& r = region(n);
      r.biome = Value::array({biome, biome});
      r.startHeight = height;
      r.biomeSpot = n * 150 + spotOffset;
    }
    return region(rx);
  }

  // Both layers of columns [x0, x1) filled with `id` from row 0 to `top`.
  void fill(std::int32_t x0, std::int32_t x1, std::int32_t top, const char* id = "stone") {
    for (std::int32_t x = x0; x < x1; ++x) {
      for (std::int32_t y = 0; y <= top; ++y) {
        world->setFG(x, y, id, false);
        world->setBG(x, y, id, false);
      }
    }
  }

  // Every cell of columns [x0, x1), rows 0 to 320.
  std::map<std::pair<int, int>, std::pair<std::string, std::string>> cells(int x0, int x1) {
    std::map<std::pair<int, int>, std::pair<std::string, std::string>> out;
    for (int x = x0; x < x1; ++x) {
      for (int y = 0; y <= 320; ++y) out[{x, y}] = {fg(x, y), bg(x, y)};
    }
    return out;
  }

  // Runs a stage cut into tenths from its first tenth to its last.
  void runTenths(Region& r, int stage, void (*step)(Region&, World&)) {
    r.genStage = stage;
    for (int i = 0; i < 10; ++i) {
      step(r, *world);
      r.genStage = WorldGenerator::nextTenth(r.genStage);
    }
  }

  std::int32_t fgTop(std::int32_t x) { return world->getFGHeight(x).value_or(0); }
};

}  // namespace

TEST_F(WorldGeneratorStagesTest, StoneFillReachesEachColumnsStartHeight) {
  makeWorld(3);
  Region& r = prepare(0, "hills", 215, 80);
  region(-1).startHeight = 205;
  runTenths(r, 1, WorldGenerator::fillStone);
  for (int x : {0, 15, 79}) {
    EXPECT_EQ(fgTop(x), 206) << x;
    EXPECT_EQ(bg(x, 205), "stone") << x;
  }
  for (int x : {80, 149}) EXPECT_EQ(fgTop(x), 216) << x;
  EXPECT_EQ(fg(150, 0), "air");
  EXPECT_EQ(fg(-1, 0), "air");
}

TEST_F(WorldGeneratorStagesTest, ADamagedStageNeverFillsPastTheRegion) {
  makeWorld(3);
  Region& r = prepare(0, "hills", 210);
  // A stage no tenth can reach (a region file edited by hand) names columns
  // 142 to 157.
  r.genStage = 1.95;
  WorldGenerator::fillStone(r, *world);
  EXPECT_EQ(fg(149, 10), "stone");
  EXPECT_EQ(fg(150, 10), "air");
  EXPECT_EQ(fg(157, 10), "air");
  // The vine stage likewise.
  fill(0, 150, 150, "dirt");
  for (int x = 150; x < 300; ++x) world->setFG(x, 150, "dirt", false);
  r.genStage = 12.9;
  WorldGenerator::hangVines(r, *world);
  for (int x = 150; x < 300; ++x) ASSERT_EQ(fg(x, 149), "air") << x;
}

TEST_F(WorldGeneratorStagesTest, TheRampAtTheSpot) {
  makeWorld(3);
  // Equal heights: nothing at all.
  Region& r = prepare(0, "plain", 210, 60);
  fill(-150, 300, 200);
  auto before = cells(0, 150);
  WorldGenerator::smoothBiomeSpot(r, *world);
  EXPECT_EQ(cells(0, 150), before);

  // Left higher by 3: the spot and the next two columns gain three stones in
  // the foreground; nothing lies beyond spot + 50.
  region(-1).startHeight = 213;
  WorldGenerator::smoothBiomeSpot(r, *world);
  for (int x : {60, 61, 62}) EXPECT_EQ(fgTop(x), 204) << x;
  for (int x = 111; x < 150; ++x) EXPECT_EQ(fgTop(x), 201) << x;
  for (int x = 0; x < 60; ++x) EXPECT_EQ(fgTop(x), 201) << x;

  // Right higher: the ramp runs left, and never raises the first column.
  makeWorld(4);
  Region& other = prepare(0, "plain", 230, 20);
  region(-1).startHeight = 200;
  fill(-150, 300, 200);
  WorldGenerator::smoothBiomeSpot(other, *world);
  EXPECT_EQ(fgTop(0), 201);
  EXPECT_GT(fgTop(19), 201);
  EXPECT_EQ(fgTop(20), 201);
}

TEST_F(WorldGeneratorStagesTest, ReliefByBiome) {
  makeWorld(8);
  Region& flat = prepare(0, "desert", 210);
  fill(-150, 300, 210);
  auto before = cells(-150, 300);
  runTenths(flat, 3, WorldGenerator::raiseRelief);
  EXPECT_EQ(cells(-150, 300), before);

  // Mountains with the spot at the region's last column (a damaged file may
  // hold one there) still change nothing outside the region.
  makeWorld(9);
  Region& hills = prepare(0, "mountain", 210, 149);
  fill(-150, 300, 210);
  auto outside = cells(150, 300);
  auto inside = cells(0, 150);
  runTenths(hills, 3, WorldGenerator::raiseRelief);
  EXPECT_EQ(cells(150, 300), outside);
  EXPECT_NE(cells(0, 150), inside);
}

TEST_F(WorldGeneratorStagesTest, WaterFillsLowColumnsFromSeaLevelDown) {
  makeWorld(3);
  Region& r = prepare(0, "beach", 190);
  fill(0, 1, 189);  // top block at 189: water 190 to 200
  fill(1, 2, 200);  // top at 200: no water
  fill(2, 3, 150);  // an overhang: stone 0..150, air 151..179, stone 180..189
  fill(2, 3, 189);
  for (int y = 151; y <= 179; ++y) world->mineFG(2, y, false, false);
  fill(3, 4, 60);  // deep: water down to row 101 only
  WorldGenerator::fillWater(r, *world);
  EXPECT_EQ(fg(0, 189), "stone");
  for (int y = 190; y <= 200; ++y) EXPECT_EQ(fg(0, y), "water") << y;
  EXPECT_EQ(fg(0, 201), "air");
  EXPECT_EQ(fg(1, 201), "air");
  EXPECT_EQ(fg(2, 190), "water");
  EXPECT_EQ(fg(2, 170), "air");
  EXPECT_EQ(fg(3, 101), "water");
  EXPECT_EQ(fg(3, 100), "air");
  EXPECT_EQ(fg(4, 200), "air");  // an empty column
  EXPECT_EQ(bg(0, 195), "air");  // the foreground only
}

TEST_F(WorldGeneratorStagesTest, MinesCarveOnlyTheirRockAndNeverUnderWater) {
  makeWorld(12);
  Region& r = prepare(0, "hills", 200);
  fill(-150, 300, 200);
  // Columns of kinds mines must leave, and a sheet of water near the start
  // rows of the walks.
  for (int y = 0; y <= 200; ++y) {
    world->setFG(20, y, "copper_ore", false);
    world->setFG(40, y, "dirt", false);
    world->setFG(60, y, "sand", false);
  }
  for (int x = 0; x < 150; x += 2) {
    for (int y = 90; y <= 92; ++y) world->setFG(x, y, "water", false);
  }
  auto before = cells(-1, 151);
  runTenths(r, 5, WorldGenerator::digMines);
  auto after = cells(-1, 151);
  int carved = 0;
  for (const auto& [at, ids] : after) {
    const auto& old = before[at];
    EXPECT_EQ(ids.second, old.second);  // the background keeps its stone
    if (ids.first == old.first) continue;
    ++carved;
    EXPECT_EQ(ids.first, "air");
    EXPECT_TRUE(WorldGenerator::appropriateStonewick.contains(old.first)) << old.first;
    auto [x, y] = at;
    EXPECT_TRUE(x >= 0 && x < 150) << x;
    auto was = [&](int cx, int cy) { return before[std::pair{cx, cy}].first; };
    for (int up = 1; up <= 4; ++up) EXPECT_NE(was(x, y + up), "water") << x << "," << y;
    EXPECT_NE(was(x - 1, y + 1), "water");
    EXPECT_NE(was(x + 1, y + 1), "water");
  }
  EXPECT_GT(carved, 1000);
}

TEST_F(WorldGeneratorStagesTest, CavernsStayOffTheEdgesAndSealTheirLiquid) {
  makeWorld(21);
  Region& r = prepare(0, "hills", 200);
  fill(-150, 300, 200, "stone");
  for (int x = 0; x < 150; x += 3) {
    for (int y = 0; y <= 200; ++y) world->setFG(x, y, "gravel", false);
  }
  WorldGenerator::digCaverns(r, *world);
  int liquid = 0;
  for (int x = 0; x < 150; ++x) {
    for (int y = 1; y <= 200; ++y) {
      std::string id = fg(x, y);
      if (id != "water" && id != "lava") continue;
      ++liquid;
      EXPECT_TRUE(x >= 1 && x <= 148) << x;
      // Sealed at the sides and below when filled: gravel there became
      // stone (a later carve above the start row may still open air).
      for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}}) {
        EXPECT_NE(fg(nx, ny), "gravel") << nx << "," << ny;
      }
    }
  }
  EXPECT_GT(liquid, 0);
  for (int y = 0; y <= 200; ++y) {
    EXPECT_EQ(fg(0, y), "gravel");
    EXPECT_EQ(fg(149, y), "stone");
  }
}

TEST_F(WorldGeneratorStagesTest, VeinsReplaceOnlyPlainStone) {
  makeWorld(17);
  Region& r = prepare(0, "hills", 200);
  fill(-150, 300, 200);
  for (int y = 0; y <= 200; ++y) {
    for (int x : {30, 31}) world->setFG(x, y, "dirt", false);
    world->setFG(90, y, "sand", false);
  }
  auto before = cells(-1, 151);
  WorldGenerator::scatterVeins(r, *world);
  auto after = cells(-1, 151);
  std::set<std::string> kinds;
  for (const auto& [at, ids] : after) {
    const auto& old = before[at];
    EXPECT_EQ(ids.second, old.second);
    if (ids.first == old.first) continue;
    EXPECT_EQ(old.first, "stone");
    EXPECT_TRUE(at.first >= 0 && at.first < 150);
    kinds.insert(ids.first);
  }
  EXPECT_GE(kinds.size(), 8u);
}

TEST_F(WorldGeneratorStagesTest, SurfaceGrassAndDesertBushes) {
  makeWorld(5);
  Region& r = prepare(0, "beach", 200);
  fill(0, 75, 200, "dirt");
  fill(75, 150, 200, "sand");
  WorldGenerator::dressSurface(r, *world);
  std::map<std::string, int> plants;
  for (int x = 0; x < 150; ++x) {
    EXPECT_EQ(fg(x, 200), x < 75 ? "dirt_grass" : "sand") << x;
    ++plants[fg(x, 201)];
  }
  // Sand outside a desert gets rocks, never desert bushes.
  EXPECT_EQ(plants.count("bush_desert"), 0u);
  EXPECT_GT(plants["rock"], 0);
  EXPECT_GT(plants["grass_tall"], 0);
}

TEST_F(WorldGeneratorStagesTest, VinesHangOnlyIntoAir) {
  makeWorld(6);
  Region& r = prepare(0, "forest", 200);
  // Dirt with pockets of air below it, and a grass top no vine may use.
  fill(0, 30, 200, "dirt");
  for (int x = 0; x < 30; ++x) {
    world->setFG(x, 200, "dirt_grass", false);
    for (int y = 150; y <= 190; ++y) world->mineFG(x, y, false, false);
    world->setFG(x, 170, "stone", false);
  }
  auto before = cells(0, 31);
  r.genStage = 12;
  WorldGenerator::hangVines(r, *world);
  int vines = 0;
  for (const auto& [at, ids] : cells(0, 31)) {
    if (ids.first == before[at].first) continue;
    ++vines;
    EXPECT_EQ(before[at].first, "air");
    EXPECT_TRUE(ids.first == "vine" || ids.first == "vines") << ids.first;
    EXPECT_LT(at.first, 30);
    // Nothing hangs from the grass top.
    EXPECT_NE(at.second, 200);
  }
  EXPECT_GT(vines, 0);
}

TEST_F(WorldGeneratorStagesTest, BedrockAndChests) {
  makeWorld(40);
  Region& r = prepare(0, "hills", 200);
  fill(0, 150, 200);
  // Air pockets on stone deep down, where chests may stand.
  for (int x = 0; x < 150; ++x) {
    for (int y = 8; y <= 150; y += 2) world->mineFG(x, y, false, false);
  }
  WorldGenerator::layBedrock(r, *world);
  for (int x = 0; x < 150; ++x) {
    int rows = 0;
    while (fg(x, rows) == "bedrock") ++rows;
    EXPECT_GE(rows, 3) << x;
    EXPECT_LE(rows, 6) << x;
  }
  WorldGenerator::placeBonusChests(r, *world);
  int chests = 0;
  for (const auto& [id, record] : world->objects.asMap()) {
    if (record.get("type").asString() != "chest") continue;
    ++chests;
    const double x = record.get("x").toNumber(), y = record.get("y").toNumber();
    EXPECT_EQ(fg(x, y - 1), "stone");
    EXPECT_GE(y, 5);
    EXPECT_EQ(record.get("chestType").asString(), "battered");
    Value items = record.get("items");
    ASSERT_TRUE(items.isArray());
    EXPECT_LE(items.size(), 20u);
    int stacks = 0;
    for (const Value& item : items.asArray()) {
      ASSERT_TRUE(item.isMap());
      if (item.get("type").asString() != "air") ++stacks;
    }
    EXPECT_GE(stacks, 1);
    EXPECT_LE(stacks, 5);
  }
  EXPECT_GT(chests, 5);
}

// The rules a whole start keeps, for every region and call.
TEST_F(WorldGeneratorStagesTest, InvariantsOfAGeneratedStart) {
  using fixture::Cover;
  for (std::int32_t seed : {0, 1, 20231}) {
    makeWorld(seed);
    std::map<std::int32_t, std::uint64_t> before;
    auto beforeCall = [&](std::int32_t rx, std::int32_t) {
      for (std::int32_t n : {rx - 1, rx + 1}) before[n] = fixture::regionDigest(*world, n, Cover::Cells);
      before[rx] = fixture::regionDigest(*world, rx, Cover::Foreground);
    };
    auto afterCall = [&](std::int32_t rx, std::int32_t stage) {
      // No block lands outside the region being generated.
      for (std::int32_t n : {rx - 1, rx + 1}) {
        EXPECT_EQ(fixture::regionDigest(*world, n, Cover::Cells), before[n])
            << "seed " << seed << ", region " << rx << " wrote into " << n << " in stage " << stage;
      }
      // The background soil pass leaves the foreground as it was.
      if (stage == 8) {
        EXPECT_EQ(fixture::regionDigest(*world, rx, Cover::Foreground), before[rx]) << seed << " " << rx;
      }
      if (stage == 4) {
        // The water stage has just run: its water lies in rows 101 to 200.
        for (int x = rx * 150; x < rx * 150 + 150; ++x) {
          for (int y = 0; y < 320; ++y) {
            if (fg(x, y) == "water") {
              ASSERT_TRUE(y >= 101 && y <= 200) << x << "," << y;
            }
          }
        }
      }
    };
    generateStart(afterCall, beforeCall);
    for (std::int32_t rx = -2; rx <= 1; ++rx) {
      for (int x = rx * 150; x < rx * 150 + 150; ++x) {
        for (int y = 0; y <= 2; ++y) ASSERT_EQ(fg(x, y), "bedrock") << x << "," << y;
      }
    }
    int chests = 0;
    for (const auto& [id, record] : world->objects.asMap()) {
      if (record.get("type").asString() != "chest") continue;
      ++chests;
      EXPECT_EQ(fg(record.get("x").toNumber(), record.get("y").toNumber() - 1), "stone");
    }
    EXPECT_GT(chests, 10) << seed;
  }
}

TEST_F(WorldGeneratorStagesTest, AMineTenthCarvesAgainWhereSomethingElseWroteSinceTheLast) {
  // Each tenth walks the region's first walks again. A cell the first tenth
  // dug and that something else filled before the next tenth is dug again,
  // as it always was; with nothing written in between, the next tenth
  // changes nothing.
  makeWorld(12);
  Region& r = prepare(0, "hills", 200);
  fill(-150, 300, 200);
  r.genStage = 5.0;
  auto before = cells(-1, 151);
  r.generate();
  auto after = cells(-1, 151);
  std::pair<int, int> dug{0, -1};
  for (const auto& [at, ids] : after) {
    if (ids.first == "air" && before[at].first == "stone") dug = at;
  }
  ASSERT_GE(dug.second, 0) << "the first tenth dug nothing";

  r.generate();
  EXPECT_EQ(cells(-1, 151), after) << "a tenth with nothing written in between";
  world->setFG(dug.first, dug.second, "stone", false);
  r.generate();
  EXPECT_EQ(fg(dug.first, dug.second), "air");
  EXPECT_EQ(cells(-1, 151), after);
}
