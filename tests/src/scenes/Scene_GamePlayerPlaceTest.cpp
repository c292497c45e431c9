// Entering a world with the player stuck inside solid cells: the player is
// set down at the nearest place where it stands, or else where the body fits,
// and can move from there. A fall saved with the feet on the ground is over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mobs/MobPhysicsChar.h"
#include "orvane/Log.h"
#include "src/scenes/GameSceneFixture.h"

namespace {

using mobs::MobPhysicsChar;

constexpr std::int32_t kKeyA = 0x61;

class PlayerPlaceTest : public GameSceneTest {
 protected:
  // Whether the body with the feet at the player's place overlaps solid
  // cells, as the walking test sees them.
  bool playerOverlapsSolid() {
    const double x = player().get("x").toNumber(), y = player().get("y").toNumber();
    return world->collision(MobPhysicsChar::bodyBox(x, y), "solid") != nullptr;
  }
  void fillRect(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1, const char* id = "stone") {
    for (std::int32_t x = x0; x <= x1; ++x) {
      for (std::int32_t y = y0; y <= y1; ++y) world->setFG(x, y, id, false);
    }
  }
  // The world entered with the player where it stands: the first frame's
  // logic, which ends the loading, and no physics step yet.
  std::shared_ptr<scenes::Scene_Game> enter() {
    auto game = main.playWorld(main.scene, world);
    game->logic();
    return game;
  }
  double px() const { return player().get("x").toNumber(); }
  double py() const { return player().get("y").toNumber(); }
};

// A world as a kill during save-and-quit left it: the data file holds the
// player's place at the end of a tunnel mined in creative mode, whose last
// cells had not left the chunk save queue. Only the player's region is kept;
// the regions beside it stand in generated and empty.
class InsideRockWorldTest : public PlayerPlaceTest {
 protected:
  void SetUp() override {
    PlayerPlaceTest::SetUp();
    openInsideRock();
    ASSERT_TRUE(world);
    ASSERT_TRUE(world->getRegion(0)->generated);
  }
};

TEST_F(InsideRockWorldTest, ThePlayerInsideRockIsSetDownStandingAndWalksLeft) {
  // As the kill left it: flying, inside the stone of 37,198 and 37,199.
  EXPECT_EQ(world->getFG(37, 198).name(), "stone");
  EXPECT_EQ(world->getFG(37, 199).name(), "stone");
  ASSERT_TRUE(playerOverlapsSolid());
  const double x0 = px(), y0 = py();

  orvane::LogCapture log;
  auto game = main.playWorld(main.scene, world);
  frame();
  ASSERT_FALSE(game->initialLoadingWorld);
  EXPECT_FALSE(playerOverlapsSolid()) << "at " << px() << ", " << py();
  const std::string moved = "Player was inside solid ground at " + orvane::Value(x0).toString() + ", " +
                            orvane::Value(y0).toString() + "; moved to " + orvane::Value(px()).toString() + ", " +
                            orvane::Value(py()).toString();
  EXPECT_TRUE(log.contains(moved)) << log.text();
  EXPECT_LT(log.text().find(moved), log.text().find("Playing world Inside_Rock, the player at " +
                                                    orvane::Value(px()).toString()))
      << "the play starts where the player was set down";

  // On the ground a few blocks up, rather than in the pocket beside the rock
  // or in the air of the cave, with room to walk to the left.
  EXPECT_EQ(world->getFG(40, 193).name(), "stone");
  EXPECT_EQ(px(), 40.5);
  EXPECT_EQ(py(), 193.9375);
  const double freed = px();
  press(kKeyA);
  for (int i = 0; i < 30; ++i) frame();
  release(kKeyA);
  EXPECT_LT(px(), freed - 1) << "held left, the player walks left";
  EXPECT_FALSE(playerOverlapsSolid());
}

TEST_F(PlayerPlaceTest, ABodyInsideSolidCellsGoesToTheNearestPlaceWhereItFits) {
  // Around a column c, feet at row 200 on a floor of row 199 unless the
  // case's rock says otherwise; the expected place is relative to (c, 200).
  struct Box {
    std::int32_t x0, x1, y0, y1;  // relative to (c, 200)
    const char* fill = "air";     // what fills it, when it is dug out
  };
  struct Case {
    const char* what;
    double x, y;              // the player, relative to (c, 200)
    std::vector<Box> rock;    // stone, then...
    std::vector<Box> air;     // ...air (or what the box says) dug out of it
    const char* mode;
    const char* state;
    double toX, toY;          // where the player is after entering
    bool doorway = false;     // a door placed from the left closed in column c
  };
  const std::vector<Box> floor{{-5, 5, -1, -1}};
  // Rock all around, reaching past the search radius.
  const std::vector<Box> solid{{-35, 35, -35, 36}};
  // Rock up to row 203, beside a drop of 34 rows to its left.
  const std::vector<Box> cliff{{-35, 35, -35, 3}};
  const std::vector<Box> drop{{-10, -1, -30, 3}};
  // The drop filled up to row 199.
  auto pool = [](const char* fill) { return std::vector<Box>{{-10, -1, -30, 3}, {-10, -1, -30, -1, fill}}; };
  // A dip of 6 rows beside the rock, its two lowest rows water.
  const std::vector<Box> shallow{{-10, -1, -2, 3}, {-10, -1, -2, -1, "water"}};
  // A sealed shaft two columns aside, down to row 167, its lowest rows water:
  // the only places to stand within reach are in or on the water, as the
  // bottom lies past the reach.
  auto shaft = [](std::int32_t waterRows) {
    return std::vector<Box>{{-3, -2, -33, 3}, {-3, -2, -33, -34 + waterRows, "water"}};
  };
  // The boxes, and one more dug after them.
  auto topped = [&](std::vector<Box> boxes, Box top) {
    boxes.push_back(top);
    return boxes;
  };
  const Case cases[] = {
      {"standing on the floor", 0.5, 0, floor, {}, "walking", "default", 0.5, 0},
      {"resting a sixteenth deep", 0.5, -0.0625, floor, {}, "walking", "default", 0.5, -0.0625},
      {"landing, the feet a fifth deep", 0.5, -0.2, floor, {}, "walking", "default", 0.5, -0.2},
      {"off the middle of the column", 0.9, 0, floor, {}, "walking", "default", 0.9, 0},
      // As walking against a wall leaves the player: the side probes stop
      // the push only once they touch it.
      {"brushing a wall at its side", 0.23, 0, {{-5, 5, -1, -1}, {-1, -1, 0, 1}}, {}, "walking", "default", 0.23, 0},
      {"beside a block at head height", 0.5, 0, {{-5, 5, -1, -1}, {1, 1, 1, 1}}, {}, "flying", "default", 0.5, 0},
      {"a block at head height", 0.5, 0, {{-5, 5, -1, -1}, {0, 0, 1, 1}}, {}, "walking", "default", -0.5,
       -0.0625},
      {"buried in a pillar", 0.5, 0, {{-5, 5, -1, -1}, {0, 0, 0, 3}}, {}, "walking", "default", -0.5, -0.0625},
      {"buried below a pocket", 0.5, 0.3, solid, {{0, 0, 3, 4}}, "walking", "default", 0.5, 2.9375},
      {"a pocket one row high is too low", 0.5, 0, solid, {{0, 0, 2, 2}, {4, 4, 0, 1}}, "flying", "default", 4.5,
       -0.0625},
      {"up before down and aside", 0.5, 0, solid, {{0, 0, 3, 4}, {0, 0, -3, -2}, {3, 3, 0, 1}, {-3, -3, 0, 1}},
       "walking", "default", 0.5, 2.9375},
      {"a gallery before a nearer sealed pocket", 0.5, 0, solid, {{1, 1, 0, 1}, {-3, -2, 0, 1}}, "walking",
       "default", -1.5, -0.0625},
      {"half a foot into a wall, free on the other side", 0.1, 0, {{-5, 5, -1, -1}, {-1, -1, 0, 1}}, {}, "walking",
       "default", 0.1, 0},
      {"in the doorway of a closed door", 0.85, 0, floor, {}, "walking", "default", 0.85, 0, true},
      {"beside a drop, on the rock's top rather than over the drop", 0.5, 0, cliff, drop, "walking", "default", 0.5,
       3.9375},
      {"deep beside a drop, down to its floor", 0.5, -20, cliff, drop, "walking", "default", -0.5, -30.0625},
      // The body sinks to the bottom of the dip, with the head under water.
      {"the rock's top rather than over shallow water", 0.5, 0, cliff, shallow, "walking", "default", 0.5, 3.9375},
      {"three rows of water break the fall", 0.5, 0, solid, shaft(3), "walking", "default", -1.5, -30.0625},
      // Not even from a place with the feet in the top row: the body sinks
      // to the bottom of the whole pool.
      {"four rows of water do not", 0.5, 0, solid, shaft(4), "walking", "default", -1.5, -0.0625},
      {"not over deep water, where the body would sink", 0.5, 0, cliff, pool("water"), "walking", "default", 0.5,
       3.9375},
      {"not over lava", 0.5, 0, cliff, pool("lava"), "walking", "default", 0.5, 3.9375},
      // The body sinks through water into what lies under it, and water
      // over a drop runs off.
      {"not on one row of water over lava", 0.5, 0, cliff, topped(pool("lava"), {-10, -1, -1, -1, "water"}),
       "walking", "default", 0.5, 3.9375},
      {"not on one cell of water over a drop", 0.5, 0, cliff, topped(drop, {-1, -1, -1, -1, "water"}), "walking",
       "default", 0.5, 3.9375},
      // Two columns aside a sealed chamber full of water, where the head is
      // under water; six aside a dry cave.
      {"a dry cave before a nearer flooded chamber", 0.5, 0, solid, {{2, 3, 0, 1, "water"}, {-8, -6, 0, 1}},
       "walking", "default", -5.5, -0.0625},
      // A gallery beside a lava column, and one under a lava ceiling: the
      // lava flows onto the place.
      {"not beside lava", 0.5, 0, solid, {{1, 1, 0, 1}, {2, 2, 0, 1, "lava"}, {-4, -3, 0, 1}}, "walking", "default",
       -2.5, -0.0625},
      {"not under lava", 0.5, 0, solid, {{1, 2, 0, 1}, {1, 2, 2, 2, "lava"}, {-4, -3, 0, 1}}, "walking", "default",
       -2.5, -0.0625},
      {"nothing fits within reach", 0.5, 0, solid, {}, "walking", "default", 0.5, 0},
      {"noclip passes through rock", 0.5, 0, solid, {{0, 0, 3, 4}}, "noclip", "default", 0.5, 0},
      {"asleep in a bed", 0.5, 0, solid, {{0, 0, 3, 4}}, "walking", "sleeping", 0.5, 0},
  };
  // Each case has 80 columns of its own, with generated regions around.
  generated(-4, 4 + static_cast<std::int32_t>(std::size(cases)) * 80 / 150);
  std::int32_t c = -560;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    for (const Box& b : k.rock) fillRect(c + b.x0, c + b.x1, 200 + b.y0, 200 + b.y1);
    for (const Box& b : k.air) fillRect(c + b.x0, c + b.x1, 200 + b.y0, 200 + b.y1, b.fill);
    if (k.doorway) {
      // Its slab stands in the right quarter of the column.
      world->addObject("door_wood", c + 0.375, 200,
                       orvane::Value::map({{"isClosed", true}, {"direction", -1}, {"doorType", "door_wood_pine"}}));
    }
    placePlayer(c + k.x, 200 + k.y);
    player().set("collisionMode", k.mode);
    player().set("state", k.state);
    orvane::LogCapture log;
    enter();
    EXPECT_EQ(px(), c + k.toX);
    EXPECT_EQ(py(), 200 + k.toY);
    const bool moved = k.toX != k.x || k.toY != k.y;
    EXPECT_EQ(log.contains("Player was inside solid ground"), moved) << log.text();
    if (std::string(k.what) == "nothing fits within reach") {
      EXPECT_TRUE(log.contains("Player is inside solid ground at " + orvane::Value(c + k.x).toString() +
                               ", 200 and no place within 32 blocks fits; left there"))
          << log.text();
    }
    c += 80;
  }
}

TEST_F(PlayerPlaceTest, AFallSavedWithTheFeetOnTheGroundHasEndedOneInTheAirLands) {
  // A landing hurts by the speed the step before it left: a save between the
  // two, or an edit, holds a player on the floor still falling.
  struct Case {
    const char* what;
    double y;       // the feet, over a floor whose top is row 200
    double ySpeed;  // saved with wasFalling set
    double health;  // once landed
  };
  const Case cases[] = {
      {"resting a sixteenth deep, faster than the fastest fall", 199.9375, -4, 100},
      {"the feet a fifth deep, as a landing at full speed leaves them", 199.8, -3.43, 100},
      {"on the floor, at a speed that would not kill", 199.9375, -3, 100},
      // One step in the air speeds the fall to (-3 - 0.07) * 0.98: a landing
      // at 3.0086 deals floor(0.7086^3 * 100 + 0.5).
      {"a tenth above the floor", 200.1, -3, 64},
  };
  generated(-4, 4);
  fillRect(0, 59, 199, 199);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    placePlayer(30.5, k.y);
    player().set("collisionMode", "walking");
    player().set("health", 100);
    player().set("healTimeout", 1000);
    player().set("xSpeed", 0);
    player().set("ySpeed", k.ySpeed);
    player().set("wasFalling", true);
    enter();
    for (int i = 0; i < 10 && player().get("wasFalling").toBool(); ++i) frame();
    EXPECT_FALSE(player().get("wasFalling").toBool());
    EXPECT_EQ(player().get("health").toNumber(), k.health);
    // A death would have moved the player to the spawn spot.
    EXPECT_EQ(px(), 30.5);
    EXPECT_NEAR(py(), 199.9375, 0.25);
  }
}

TEST_F(PlayerPlaceTest, TheTestWaitsForTheCellsAroundThePlayer) {
  // The region right of column 149 is not generated yet: what lies there
  // is not known, so nothing is decided until it is.
  generated(-4, 0);
  fillRect(100, 149, 190, 215);
  fillRect(140, 141, 203, 204, "air");
  placePlayer(140.5, 200);
  auto game = enter();
  EXPECT_EQ(px(), 140.5);
  EXPECT_EQ(py(), 200);

  generated(1, 1);
  game->logic();
  EXPECT_EQ(px(), 140.5);
  EXPECT_EQ(py(), 202.9375);

  // Once only: a player who digs in later is left to play.
  fillRect(140, 140, 203, 204);
  game->logic();
  EXPECT_EQ(py(), 202.9375);
}

// A region made anew as play starts (its file unreadable) is empty air until
// its generation ends: the player waits in it, and falls through nothing.
TEST_F(PlayerPlaceTest, ThePlayerIsNotSteppedBeforeTheCellsAroundItAreMade) {
  generated(-4, 0);
  placePlayer(140.5, 210);
  auto game = enter();
  for (int i = 0; i < 30; ++i) game->renderWorld();
  EXPECT_EQ(py(), 210);

  generated(1, 1);
  fillRect(130, 150, 190, 204);
  game->logic();
  for (int i = 0; i < 300; ++i) game->renderWorld();
  EXPECT_EQ(px(), 140.5);
  EXPECT_NEAR(py(), 205, 0.1) << "then it falls to the ground";
}

}  // namespace
