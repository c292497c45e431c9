// Entering a world with the player's body inside solid cells: the player is
// set down at the nearest place where the body fits, and can move from there.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mobs/MobPhysicsChar.h"
#include "orvane/Log.h"
#include "src/scenes/GameSceneFixture.h"

namespace {

using mobs::MobPhysicsChar;

constexpr std::int32_t kKeyD = 0x64;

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

// The world of the issue, as a kill during save-and-quit left it: the data
// file holds the player's place at the end of a tunnel mined in creative
// mode, whose last cells had not left the chunk save queue. Only the
// player's region is kept; the regions beside it stand in generated and
// empty.
class SoakWorldTest : public PlayerPlaceTest {
 protected:
  void SetUp() override {
    PlayerPlaceTest::SetUp();
    world->close();
    const std::string fixture = std::string(STONEWICK_SOURCE_DIR) + "/tests/fixtures/saves/Soak/";
    const std::string folder = storePath("Soak/");
    std::filesystem::create_directories(folder);
    for (const char* file : {"data", "0"}) std::filesystem::copy_file(fixture + file, folder + file);
    world.reset();
    World::fromSave("Soak", [&](std::shared_ptr<World> opened) { world = opened; }, [] {});
    ASSERT_TRUE(world);
    World::currentGame = world;
    ASSERT_TRUE(world->getRegion(0)->generated);
    generated(-4, -1);
    generated(1, 4);
  }
};

TEST_F(SoakWorldTest, ThePlayerInsideRockIsSetFreeAndWalksRight) {
  // As the issue found it: flying, inside the stone of 37,198 and 37,199.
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
  EXPECT_LT(log.text().find(moved), log.text().find("Playing world Soak, the player at " +
                                                    orvane::Value(px()).toString()))
      << "the play starts where the player was set down";

  const double freed = px();
  press(kKeyD);
  for (int i = 0; i < 30; ++i) frame();
  release(kKeyD);
  EXPECT_GT(px(), freed + 1) << "held right, the player walks right";
  EXPECT_FALSE(playerOverlapsSolid());
}

TEST_F(PlayerPlaceTest, ABodyInsideSolidCellsGoesToTheNearestPlaceWhereItFits) {
  // Around a column c, feet at row 200 on a floor of row 199 unless the
  // case's rock says otherwise; the expected place is relative to (c, 200).
  struct Box {
    std::int32_t x0, x1, y0, y1;  // relative to (c, 200)
  };
  struct Case {
    const char* what;
    double x, y;              // the player, relative to (c, 200)
    std::vector<Box> rock;    // stone, then...
    std::vector<Box> air;     // ...air dug out of it
    const char* mode;
    const char* state;
    double toX, toY;          // where the player is after entering
  };
  const std::vector<Box> floor{{-5, 5, -1, -1}};
  // Rock all around, reaching past the search radius.
  const std::vector<Box> solid{{-35, 35, -35, 36}};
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
      {"nothing fits within reach", 0.5, 0, solid, {}, "walking", "default", 0.5, 0},
      {"noclip passes through rock", 0.5, 0, solid, {{0, 0, 3, 4}}, "noclip", "default", 0.5, 0},
      {"asleep in a bed", 0.5, 0, solid, {{0, 0, 3, 4}}, "walking", "sleeping", 0.5, 0},
  };
  generated(-4, 4);
  std::int32_t c = -560;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    for (const Box& b : k.rock) fillRect(c + b.x0, c + b.x1, 200 + b.y0, 200 + b.y1);
    for (const Box& b : k.air) fillRect(c + b.x0, c + b.x1, 200 + b.y0, 200 + b.y1, "air");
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
  EXPECT_FALSE(game->playerPlaceChecked);

  generated(1, 1);
  game->logic();
  EXPECT_TRUE(game->playerPlaceChecked);
  EXPECT_EQ(px(), 140.5);
  EXPECT_EQ(py(), 202.9375);

  // Once only: a player who digs in later is left to play.
  fillRect(140, 140, 203, 204);
  game->logic();
  EXPECT_EQ(py(), 202.9375);
}

}  // namespace
