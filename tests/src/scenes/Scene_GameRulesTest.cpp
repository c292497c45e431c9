// Block update rules on a small world: the interval gate, each rule of the
// kinds that carry one, the chains a rule starts, and liquids over frames of
// the world pass.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GlobalSave.h"
#include "src/scenes/WorldPassFixture.h"

namespace {

using orvane::Value;
using Cells = std::vector<std::pair<int, int>>;

// A cell to build, or to find after the rule: its id (none: leave the block
// as it is) and, with a key, one entry of its data ("" for none).
struct Cell {
  int x, y;
  const char* id;
  const char* key = nullptr;
  const char* value = nullptr;
};

// One examination of one cell: the cells built first (in order, so a later
// one may replace an earlier), the random numbers pinned, what the cells hold
// afterwards and the kinds dropped.
struct RuleCase {
  const char* what;
  std::vector<Cell> build;
  int x, y;
  std::vector<double> random;
  std::vector<Cell> expect;
  std::vector<std::string> drops = {};
};

// The view at zoom 1 covers chunk columns -2 to 6 and rows 23 to 26; the
// stone floor fills rows 190 to 199 from column 0 to 40 and the player
// stands on it at column 20.
class RulesTest : public GameSceneTestBase {
 protected:
  void SetUp() override {
    GameSceneTestBase::SetUp();
    GlobalSave::particleQuality = 1;
    // Every kind's interval passes in every frame, and a chance per second
    // of play is the same chance per examination.
    main.timeDelta = 1;
    world->gameTime = 100;
    winNothing();
  }

  // Numbers that win no chance, each a different one, so that every drop
  // gets an id of its own.
  void winNothing() {
    std::vector<double> numbers(100000);
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = 0.5 + static_cast<double>(i) * 4e-6;
    random.set(std::move(numbers));
  }

  void build(const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
      if (c.id) world->setFG(c.x, c.y, c.id, false);
      if (c.key) world->setDataFG(c.x, c.y, c.key, c.value, false);
    }
  }
  std::string at(int x, int y) { return world->getFG(x, y).name(); }
  std::string data(int x, int y, const char* key) {
    const Value v = world->getDataFG(x, y, key);
    return v.isNull() ? "" : v.isString() ? v.asString() : v.toString();
  }
  // Air over the floor around column 30, and no drops.
  void clearArea() {
    for (int x = 22; x <= 38; ++x) {
      for (int y = 199; y <= 212; ++y) world->setFG(x, y, y == 199 ? "stone" : "air", false);
    }
    for (const std::string& id : world->drops.asMap().keys()) game->removeEntity("drop", id);
    game->dontUpdate.clear();
  }
  // The dropped kinds and their cells, in the order they fell.
  std::vector<std::pair<std::string, std::pair<int, int>>> drops() {
    std::vector<std::pair<std::string, std::pair<int, int>>> found;
    for (const auto& [key, drop] : world->drops.asMap()) {
      found.push_back({drop.get("type").asString(),
                       {floorInt(drop.get("x").toNumber()), floorInt(drop.get("y").toNumber())}});
    }
    return found;
  }

  void expectRule(const RuleCase& c) {
    SCOPED_TRACE(c.what);
    clearArea();
    build(c.build);
    if (c.random.empty()) {
      winNothing();
    } else {
      random.set(c.random);
    }
    game->checkBlock(c.x, c.y);
    for (const Cell& e : c.expect) {
      SCOPED_TRACE(::testing::Message() << "at " << e.x << ", " << e.y);
      if (e.id) {
        EXPECT_EQ(at(e.x, e.y), e.id);
      }
      if (e.key) {
        EXPECT_EQ(data(e.x, e.y, e.key), e.value) << e.key;
      }
    }
    std::vector<std::string> dropped;
    for (const auto& [type, cell] : drops()) dropped.push_back(type);
    EXPECT_EQ(dropped, c.drops);
  }

  // Frames of play: the clock moves on and the world pass runs the update
  // lists of the chunks in view.
  void play(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world->gameTime += main.timeDelta;
      frame();
    }
  }
};

TEST_F(RulesTest, ACellIsExaminedOnlyWhenGameTimePassesItsKindsIntervalAndItIsNotMarked) {
  struct Case {
    const char* id;
    double gameTime, timeDelta;
    bool marked, examined;
  };
  for (const Case& c : {Case{"sand", 10.25, 0.01, false, false}, Case{"sand", 10.305, 0.01, false, true},
                        Case{"sand", 10.305, 0.01, true, false}, Case{"water", 10.25, 0.01, false, false},
                        Case{"water", 10.405, 0.01, false, true}, Case{"rock", 10.25, 0.01, false, true},
                        Case{"rock", 10.25, 0.01, true, false}}) {
    SCOPED_TRACE(::testing::Message() << c.id << " at " << c.gameTime << (c.marked ? ", marked" : ""));
    clearArea();
    build({{30, 202, c.id}});
    world->gameTime = c.gameTime;
    main.timeDelta = c.timeDelta;
    if (c.marked) game->dontUpdate.insert("30x202");
    game->checkBlock(30, 202);
    // Sand falls, water pours into the cell below, a rock over air breaks.
    EXPECT_EQ(at(30, 202) != c.id || at(30, 201) != "air", c.examined);
  }
}

TEST_F(RulesTest, PlantsHangingBlocksAndTorchesBreakWithTheirDropWhenTheirSupportIsGone) {
  const RuleCase cases[] = {
      {"a desert bush on sand", {{30, 200, "sand"}, {30, 201, "bush_desert"}}, 30, 201, {}, {{30, 201, "bush_desert"}}},
      {"a desert bush on dirt", {{30, 200, "dirt"}, {30, 201, "bush_desert"}}, 30, 201, {}, {{30, 201, "air"}}},
      {"tall grass on gravelly dirt", {{30, 200, "dirt_gravel"}, {30, 201, "grass_tall"}}, 30, 201, {},
       {{30, 201, "grass_tall"}}},
      {"a bulb flower whose dirt was mined", {{30, 200, "dirt"}, {30, 201, "flower_bulb"}, {30, 200, "air"}}, 30, 201,
       {}, {{30, 201, "air"}}, {"flower_bulb"}},
      {"a sapling whose dirt became sand", {{30, 200, "dirt"}, {30, 201, "sapling_pine"}, {30, 200, "sand"}}, 30, 201,
       {}, {{30, 201, "air"}}, {"sapling_pine"}},
      {"a rock on stone", {{30, 200, "stone"}, {30, 201, "rock"}}, 30, 201, {}, {{30, 201, "rock"}}},
      {"a rock over air", {{30, 201, "rock"}}, 30, 201, {}, {{30, 201, "air"}}, {"rock"}},
      {"spikes under a ceiling", {{30, 202, "stone"}, {30, 201, "spikes", "orientation", "ceiling"}}, 30, 201, {},
       {{30, 201, "spikes"}}},
      {"ceiling spikes on a floor", {{30, 200, "stone"}, {30, 201, "spikes", "orientation", "ceiling"}}, 30, 201, {},
       {{30, 201, "air"}}, {"spikes"}},
      {"floor spikes", {{30, 200, "stone"}, {30, 201, "spikes"}}, 30, 201, {}, {{30, 201, "spikes"}}},
      {"mushrooms on a wall to their left", {{29, 201, "stone"}, {30, 201, "mushrooms", "orientation", "left"}}, 30,
       201, {}, {{30, 201, "mushrooms"}}},
      {"mushrooms without their right wall", {{30, 200, "stone"}, {30, 201, "mushrooms", "orientation", "right"}}, 30,
       201, {}, {{30, 201, "air"}}, {"mushrooms"}},
      {"a torch on the floor", {{30, 200, "stone"}, {30, 201, "torch"}}, 30, 201, {}, {{30, 201, "torch"}}},
      {"a torch whose wall was mined", {{29, 201, "stone"}, {30, 201, "torch"}, {29, 201, "air"}}, 30, 201, {},
       {{30, 201, "air"}}, {"torch"}},
      {"roots under dirt", {{30, 202, "dirt"}, {30, 201, "roots_plant"}}, 30, 201, {}, {{30, 201, "roots_plant"}}},
      {"roots under stone", {{30, 202, "stone"}, {30, 201, "roots_plant"}}, 30, 201, {}, {{30, 201, "roots_plant"}}},
      {"roots under cobblestone", {{30, 202, "cobblestone"}, {30, 201, "roots_plant"}}, 30, 201, {},
       {{30, 201, "air"}}, {"roots_plant"}},
      {"roots under roots", {{30, 203, "dirt"}, {30, 202, "roots_plant"}, {30, 201, "roots_plant"}}, 30, 201, {},
       {{30, 201, "air"}}, {"roots_plant"}},
      {"a vine under a vine", {{30, 202, "vine"}, {30, 201, "vine"}}, 30, 201, {}, {{30, 201, "vine"}}},
      {"orange vines under orange leaves", {{30, 202, "leaves_orange"}, {30, 201, "vines_orange"}}, 30, 201, {},
       {{30, 201, "vines_orange"}}},
      {"a vine under air", {{30, 201, "vine"}}, 30, 201, {}, {{30, 201, "air"}}, {"vine"}},
  };
  for (const RuleCase& c : cases) expectRule(c);
}

TEST_F(RulesTest, ABrokenCellExaminesWhatItHeldDepthFirstInOnePass) {
  struct Case {
    const char* what;
    std::vector<Cell> build;
    Cells mined;
    std::pair<int, int> start;
    Cells broken;
  };
  const Case cases[] = {
      {"a chain of vines breaks from the top down",
       {{30, 206, "dirt"}, {30, 205, "vines"}, {30, 204, "vines"}, {30, 203, "vines"}, {30, 202, "vines"}},
       {{30, 206}},
       {30, 205},
       {{30, 205}, {30, 204}, {30, 203}, {30, 202}}},
      // The trunk goes first, cell by cell upward; the arm beside it only
      // when the walk comes back to the trunk cell it grew from.
      {"a cut cactus and its arm collapse",
       {{30, 200, "sand"},
        {30, 201, "cactus"},
        {30, 202, "cactus"},
        {30, 203, "cactus"},
        {30, 204, "cactus"},
        {30, 205, "cactus"},
        {31, 202, "cactus", "orientation", "left"},
        {31, 203, "cactus"}},
       {{30, 200}},
       {30, 201},
       {{30, 201}, {30, 202}, {30, 203}, {30, 204}, {30, 205}, {31, 202}, {31, 203}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearArea();
    build(c.build);
    for (const auto& [x, y] : c.mined) world->mineFG(x, y);
    game->checkBlock(c.start.first, c.start.second);
    Cells cells;
    for (const auto& [type, cell] : drops()) cells.push_back(cell);
    EXPECT_EQ(cells, c.broken);
    for (const auto& [x, y] : c.broken) EXPECT_EQ(at(x, y), "air");
  }
}

TEST_F(RulesTest, LongChainsFinishInOneExaminationWithoutRunningOutOfStack) {
  // A cactus snake of thousands of cells floating over air, row after row
  // joined at alternate ends: every cell breaks the next.
  const int rows = 40, left = 1, right = 141;
  int cells = 0;
  for (int r = 0; r < rows; ++r) {
    const int y = 210 + 2 * r;
    for (int x = left; x <= right; ++x, ++cells) world->setFG(x, y, "cactus", false);
    if (r + 1 < rows) {
      world->setFG(r % 2 == 0 ? right : left, y + 1, "cactus", false);
      ++cells;
    }
  }
  game->checkBlock(left, 210);
  EXPECT_EQ(world->drops.size(), static_cast<std::size_t>(cells));
  EXPECT_EQ(at(right, 210 + 2 * (rows - 1)), "air");

  // A column of sand reaching the top of the world moves down one cell.
  for (int y = 201; y <= 480; ++y) world->setFG(45, y, "sand", false);
  game->checkBlock(45, 201);
  for (int y = 200; y <= 479; ++y) ASSERT_EQ(at(45, y), "sand") << y;
  EXPECT_EQ(at(45, 480), "air");
}

TEST_F(RulesTest, SandAndGravelFallOneCellAFrameIntoWhatMayBeReplacedAndTakeWhatRestsOnThem) {
  struct Case {
    const char* below;
    bool falls;
  };
  for (const Case& c : {Case{"air", true}, Case{"water", true}, Case{"flower_bulb", true}, Case{"torch", false},
                        Case{"stone", false}}) {
    SCOPED_TRACE(c.below);
    clearArea();
    build({{30, 200, "stone"}, {30, 201, c.below}, {30, 202, "gravel"}});
    game->checkBlock(30, 202);
    EXPECT_EQ(at(30, 201), c.falls ? "gravel" : c.below);
    EXPECT_EQ(at(30, 202), c.falls ? "air" : "gravel");
  }

  // A stack over a gap of five cells, frame by frame through the world pass.
  clearArea();
  build({{30, 206, "sand"}, {30, 207, "sand_gravel"}, {30, 208, "sand"}});
  for (int frame = 1; frame <= 7; ++frame) {
    play();
    const int bottom = std::max(200, 206 - frame);
    EXPECT_EQ(at(30, bottom - 1), bottom == 200 ? "stone" : "air") << "frame " << frame;
    EXPECT_EQ(at(30, bottom), "sand") << "frame " << frame;
    EXPECT_EQ(at(30, bottom + 1), "sand_gravel") << "frame " << frame;
    EXPECT_EQ(at(30, bottom + 2), "sand") << "frame " << frame;
    EXPECT_EQ(at(30, bottom + 3), "air") << "frame " << frame;
  }
  // Each fallen cell is left alone for the rest of its frame.
  clearArea();
  build({{30, 202, "sand"}, {30, 203, "sand"}});
  game->checkBlock(30, 202);
  EXPECT_TRUE(game->dontUpdate.contains("30x201"));
  EXPECT_TRUE(game->dontUpdate.contains("30x202"));
  game->checkBlock(30, 201);
  EXPECT_EQ(at(30, 200), "air");
}

TEST_F(RulesTest, GrassSpreadsOverDirtInTheOpenAndDiesUnderCover) {
  // A leaf block high over column 30 keeps its dirt from being the top of
  // the column, unless a case wants that.
  const RuleCase cases[] = {
      {"dirt beside grass", {{30, 210, "leaves_pine"}, {30, 200, "dirt"}, {31, 200, "dirt_grass"}}, 30, 200, {0.0},
       {{30, 200, "dirt_grass"}}},
      {"dirt beside grass one row down", {{30, 210, "leaves_pine"}, {30, 200, "dirt"}, {29, 199, "dirt_grass"}}, 30,
       200, {0.0}, {{30, 200, "dirt_grass"}}},
      {"dirt at the top of its column", {{30, 200, "dirt"}}, 30, 200, {0.0}, {{30, 200, "dirt_grass"}}},
      {"dirt in the open, neither", {{30, 210, "leaves_pine"}, {30, 200, "dirt"}}, 30, 200, {0.0},
       {{30, 200, "dirt"}}},
      {"dirt under stone beside grass", {{30, 200, "dirt"}, {31, 200, "dirt_grass"}, {30, 201, "stone"}}, 30, 200,
       {0.0}, {{30, 200, "dirt"}}},
      {"dirt beside grass, out of luck", {{30, 200, "dirt"}, {31, 200, "dirt_grass"}}, 30, 200, {0.5},
       {{30, 200, "dirt"}}},
      {"grass under stone", {{30, 200, "dirt_grass"}, {30, 201, "stone"}}, 30, 200, {0.0}, {{30, 200, "dirt"}}},
      {"grass under leaves", {{30, 200, "dirt_grass"}, {30, 201, "leaves_birch"}}, 30, 200, {0.0},
       {{30, 200, "dirt_grass"}}},
      {"grass under stone, out of luck", {{30, 200, "dirt_grass"}, {30, 201, "stone"}}, 30, 200, {0.5},
       {{30, 200, "dirt_grass"}}},
  };
  for (const RuleCase& c : cases) expectRule(c);
}

TEST_F(RulesTest, CactiAndVinesGrowArmsAndFlowersWhereThereIsRoom) {
  const std::vector<Cell> trunk = {{30, 200, "sand"}, {30, 201, "cactus"}, {30, 202, "cactus"}, {30, 203, "cactus"}};
  auto with = [&](std::vector<Cell> more) {
    std::vector<Cell> cells = trunk;
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
  };
  const RuleCase cases[] = {
      {"a cactus grows upward", {{30, 200, "sand"}, {30, 201, "cactus"}}, 30, 201, {0.001, 0.5},
       {{30, 202, "cactus", "flowered", ""}}},
      {"and may flower", {{30, 200, "sand"}, {30, 201, "cactus"}}, 30, 201, {0.0},
       {{30, 202, "cactus", "flowered", "true"}}},
      {"not under a cactus two cells up", {{30, 200, "sand"}, {30, 201, "cactus"}, {30, 203, "cactus"}}, 30, 201,
       {0.0}, {{30, 202, "air"}}},
      {"a flowered cactus never grows", {{30, 200, "sand"}, {30, 201, "cactus", "flowered", "true"}}, 30, 201, {0.0},
       {{30, 202, "air"}}},
      {"a cactus on a flowered one breaks",
       {{30, 200, "sand"}, {30, 201, "cactus", "flowered", "true"}, {30, 202, "cactus"}}, 30, 202, {},
       {{30, 202, "air"}}, {"cactus"}},
      {"a trunk grows an arm on each side", trunk, 30, 202, {0.0},
       {{29, 202, "cactus", "orientation", "right"},
        {29, 203, "cactus", "flowered", "true"},
        {31, 202, "cactus", "orientation", "left"},
        {31, 203, "cactus", "flowered", "true"}}},
      {"but none towards a neighbouring trunk", with({{28, 201, "sand"}, {28, 202, "cactus"}}), 30, 202, {0.0},
       {{29, 202, "air"}, {31, 202, "cactus"}}},
      {"an arm stands on the side of its trunk", with({{31, 202, "cactus", "orientation", "left"}, {31, 203, "cactus"}}),
       31, 202, {}, {{31, 202, "cactus"}}},
      {"but not on the other", with({{31, 202, "cactus", "orientation", "right"}, {31, 203, "cactus"}}), 31, 202, {},
       {{31, 202, "air"}, {31, 203, "air"}}, {"cactus", "cactus"}},
      {"a vine grows downward", {{30, 203, "dirt"}, {30, 202, "vine"}}, 30, 202, {0.0}, {{30, 201, "vine"}}},
      {"only into air", {{30, 203, "dirt"}, {30, 202, "vine"}, {30, 201, "stone"}}, 30, 202, {0.0},
       {{30, 201, "stone"}}},
      {"and only with luck", {{30, 203, "dirt"}, {30, 202, "vine"}}, 30, 202, {}, {{30, 201, "air"}}},
  };
  for (const RuleCase& c : cases) expectRule(c);

  // An object in the way takes the growth, and the flower with it: no
  // flower is left on the empty cell for whatever is placed there later.
  clearArea();
  build({{30, 200, "sand"}, {30, 201, "cactus"}});
  Value boulder = world->addObject("boulder", 29, 202);
  ASSERT_TRUE(boulder.isMap());
  ASSERT_FALSE(world->setFG(30, 202, "stone", false));
  random.set({0.0});
  game->checkBlock(30, 201);
  EXPECT_EQ(at(30, 202), "air");
  EXPECT_EQ(data(30, 202, "flowered"), "");

  // The same for an arm and its side: a torch later stood on the floor of
  // that cell must not take the arm's side for a wall to hang on. This
  // boulder covers the left arm's cell and leaves the trunk free.
  game->removeEntity("object", boulder.get("id").asString());
  clearArea();
  build(trunk);
  boulder = world->addObject("boulder", 27, 202);
  ASSERT_TRUE(boulder.isMap());
  random.set({0.0});
  game->checkBlock(30, 202);
  EXPECT_EQ(at(29, 202), "air");
  EXPECT_EQ(data(29, 202, "orientation"), "");
  EXPECT_EQ(data(31, 202, "orientation"), "left") << "the arm with room grew as ever";
  game->removeEntity("object", boulder.get("id").asString());
  clearArea();
  build({{29, 201, "stone"}});
  ASSERT_TRUE(world->setFG(29, 202, "torch", false));
  game->checkBlock(29, 202);
  EXPECT_EQ(at(29, 202), "torch");
}

TEST_F(RulesTest, LeavesDecayWithoutTheirTreesWoodNearby) {
  const RuleCase cases[] = {
      {"wood three columns aside and four rows down", {{33, 201, "wood_pine"}, {30, 205, "leaves_pine"}}, 30, 205,
       {0.0}, {{30, 205, "leaves_pine"}}},
      {"wood three rows up", {{30, 208, "wood_pine"}, {30, 205, "leaves_pine"}}, 30, 205, {0.0},
       {{30, 205, "leaves_pine"}}},
      {"the nearest wood four columns aside", {{34, 205, "wood_pine"}, {30, 205, "leaves_pine"}}, 30, 205, {0.0},
       {{30, 205, "air"}}, {"sapling_pine"}},
      {"the nearest wood four rows up", {{30, 209, "wood_pine"}, {30, 205, "leaves_pine"}}, 30, 205, {0.0},
       {{30, 205, "air"}}, {"sapling_pine"}},
      {"another tree's wood", {{31, 205, "wood_birch"}, {30, 205, "leaves_pine"}}, 30, 205, {0.0}, {{30, 205, "air"}},
       {"sapling_pine"}},
      {"flowering orange leaves by orange wood", {{31, 205, "wood_orange"}, {30, 205, "leaves_orange_flower"}}, 30,
       205, {0.0}, {{30, 205, "leaves_orange_flower"}}},
      {"no wood, but out of luck", {{30, 205, "leaves_pine"}}, 30, 205, {}, {{30, 205, "leaves_pine"}}},
  };
  for (const RuleCase& c : cases) expectRule(c);
}

TEST_F(RulesTest, LavaTurnsToObsidianAsASourceAndToCobblestoneAsAFlowWhereItTouchesWater) {
  const RuleCase cases[] = {
      {"a source beside water",
       {{30, 200, "lava", "liquidLevel", "0"}, {30, 200, nullptr, "liquidDirection", "0"}, {31, 200, "water"}}, 30,
       200, {}, {{30, 200, "obsidian"}, {31, 200, "water"}}},
      {"new lava under water", {{30, 200, "lava"}, {30, 201, "water"}}, 30, 200, {}, {{30, 200, "obsidian"}}},
      {"a spreading flow beside water",
       {{30, 200, "lava", "liquidLevel", "2"}, {30, 200, nullptr, "liquidDirection", "1"}, {29, 200, "water"}}, 30, 200,
       {}, {{30, 200, "cobblestone"}}},
      {"a falling flow on water",
       {{30, 201, "lava", "liquidLevel", "1"}, {30, 201, nullptr, "liquidDirection", "0"}, {30, 200, "water"}}, 30, 201,
       {}, {{30, 201, "cobblestone"}}},
  };
  for (const RuleCase& c : cases) expectRule(c);
}

TEST_F(RulesTest, ASourceOnAFloorSpreadsOneCellAFrameToItsKindsReach) {
  struct Case {
    const char* id;
    int reach;
  };
  for (const Case& c : {Case{"water", 7}, Case{"lava", 3}}) {
    SCOPED_TRACE(c.id);
    clearArea();
    build({{30, 200, c.id}});
    for (int frame = 1; frame <= c.reach + 2; ++frame) {
      play();
      const int spread = std::min(frame, c.reach);
      for (int d = 1; d <= c.reach + 1; ++d) {
        for (int x : {30 - d, 30 + d}) {
          SCOPED_TRACE(::testing::Message() << "frame " << frame << ", column " << x);
          EXPECT_EQ(at(x, 200), d <= spread ? c.id : "air");
          if (d <= spread) {
            EXPECT_EQ(data(x, 200, "liquidLevel"), std::to_string(d + 1));
            EXPECT_EQ(data(x, 200, "liquidDirection"), x < 30 ? "-1" : "1");
          }
        }
      }
    }
    EXPECT_EQ(data(30, 200, "liquidLevel"), "0");
  }
}

TEST_F(RulesTest, WaterPoursIntoABasinAndDrainsWhenItsSourceIsMined) {
  clearArea();
  build({{27, 200, "stone"}, {27, 201, "stone"}, {37, 200, "stone"}, {37, 201, "stone"}, {32, 203, "water"}});
  play(10);
  EXPECT_EQ(data(32, 203, "liquidLevel"), "0");
  for (int y = 200; y <= 202; ++y) {
    EXPECT_EQ(at(32, y), "water") << y;
    EXPECT_EQ(data(32, y, "liquidLevel"), "1") << y;
  }
  for (int x = 28; x <= 36; ++x) {
    EXPECT_EQ(at(x, 200), "water") << x;
    if (x == 32) continue;
    EXPECT_EQ(data(x, 200, "liquidLevel"), std::to_string(std::abs(x - 32) + 1)) << x;
    EXPECT_EQ(at(x, 201), "air") << x;
  }

  world->mineFG(32, 203);
  play(10);
  for (int x = 28; x <= 36; ++x) {
    for (int y = 200; y <= 203; ++y) EXPECT_EQ(at(x, y), "air") << x << ", " << y;
  }
  EXPECT_TRUE(drops().empty());
}

// Water running onto a bed rests on it as on a floor: a bed keeps blocks out
// of its cells, so water falling or spreading there would break the cell and
// be refused, again at every examination, and never settle.
TEST_F(RulesTest, WaterRunningOntoABedRestsOnItAndSettles) {
  clearArea();
  // A ledge one row up from the floor with a wall at its right end, the bed
  // on the floor to its left, its right half under the ledge's first row of
  // water.
  build({{32, 200, "stone"}, {33, 200, "stone"}, {34, 200, "stone"}, {35, 200, "stone"}, {36, 200, "stone"},
         {37, 200, "stone"}, {37, 201, "stone"}});
  const Value bed = world->addObject("bed", 30, 200, Value::map({{"direction", 1}}));
  ASSERT_TRUE(bed.isMap());
  build({{34, 201, "water"}});
  play(30);

  std::vector<std::string> changed;
  world->cellWatcher = [&](std::int32_t x, std::int32_t y, bool foreground, BlockId now) {
    changed.push_back(std::to_string(x) + "," + std::to_string(y) + (foreground ? " " : " behind ") + now.name());
  };
  play(20);
  world->cellWatcher = nullptr;
  EXPECT_EQ(changed, std::vector<std::string>{}) << "the water has settled";

  EXPECT_TRUE(world->objects.get(bed.get("id").asString()).same(bed)) << "the bed stands";
  for (int x : {30, 31}) {
    EXPECT_EQ(at(x, 201), "water") << x << ": on the bed";
    EXPECT_EQ(at(x, 200), "air") << x << ": the bed's own cell";
  }
  EXPECT_EQ(at(29, 200), "water") << "past the bed the water falls to the floor";
  EXPECT_TRUE(drops().empty());
}

TEST_F(RulesTest, ALakeFloodsALargeCaveBelowItAndDrainsAgain) {
  // A cave of 60 by 50 cells under the floor, its top four rows a lake.
  const int left = 0, right = 59, bottom = 140, top = 189, lake = 186;
  for (int x = left - 1; x <= right + 1; ++x) {
    for (int y = bottom - 1; y <= top + 1; ++y) {
      const bool wall = x < left || x > right || y < bottom || y > top;
      world->setFG(x, y, wall ? "stone" : y >= lake ? "water" : "air", false);
    }
  }
  // The whole cave in view of the player standing on its roof, wherever
  // the pointer draws the camera.
  Main::screenWidth = 2400;
  Main::screenHeight = 3600;
  auto waterCells = [&] {
    int n = 0;
    for (int x = left; x <= right; ++x) {
      for (int y = bottom; y <= top; ++y) n += at(x, y) == "water" ? 1 : 0;
    }
    return n;
  };

  play(lake - bottom + 2);
  EXPECT_EQ(waterCells(), (right - left + 1) * (top - bottom + 1));
  EXPECT_EQ(data(left, bottom, "liquidLevel"), "1");
  EXPECT_EQ(data(right, top, "liquidLevel"), "0");

  for (int x = left; x <= right; ++x) {
    for (int y = lake; y <= top; ++y) world->mineFG(x, y);
  }
  play(lake - bottom + 2);
  EXPECT_EQ(waterCells(), 0);
}

}  // namespace
