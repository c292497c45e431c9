// A player's record edited by hand, played: the numbers the physics reckons
// with are read as a new player's where the edit left them unsound, and play
// goes on where the player stood.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "src/scenes/GameSceneFixture.h"

namespace {

// The world left inside rock, turned into a survival world with the player
// standing on the floor of its tunnel, walking, and a stack of dirt in the
// first slot: what a death would drop.
class EditedPlayerTest : public GameSceneTest {
 protected:
  static constexpr double kX = 38.5, kY = 191.9375;

  void SetUp() override {
    GameSceneTest::SetUp();
    world->close();
    world.reset();
    World::currentGame.reset();
    const std::string fixture = std::string(STONEWICK_SOURCE_DIR) + "/tests/fixtures/saves/Inside_Rock/";
    const std::string folder = storePath("Inside_Rock/");
    std::filesystem::create_directories(folder);
    for (const char* file : {"data", "0"}) std::filesystem::copy_file(fixture + file, folder + file);
  }

  // Opens the world with the player's record edited by edit, and enters it
  // with the regions beside the player's standing in, generated.
  void enter(const std::function<void(orvane::Value)>& edit) {
    auto store = fixture::worldStore("Inside_Rock");
    store->data.set("gameMode", "survival");
    orvane::Value player = store->data.get("char");
    player.set("x", kX);
    player.set("y", kY);
    player.set("collisionMode", "walking");
    store->data.get("inventory").asArray()[0] = Item("dirt", 50).serialize();
    edit(player);
    store->save();
    store->removeSaveOnExitListener();
    World::fromSave("Inside_Rock", [&](std::shared_ptr<World> opened) { world = opened; }, [] {});
    ASSERT_TRUE(world);
    World::currentGame = world;
    generated(-4, -1);
    generated(1, 4);
    main.playWorld(main.scene, world);
  }
};

TEST_F(EditedPlayerTest, AnUnsoundHealthOrMaximumNeitherKillsNorMovesThePlayer) {
  const struct {
    const char* what;
    std::function<void(orvane::Value)> edit;
  } cases[] = {
      {"health as text", [](orvane::Value p) { p.set("health", "abc"); }},
      {"health null", [](orvane::Value p) { p.set("health", orvane::Value()); }},
      {"health missing", [](orvane::Value p) { p.remove("health"); }},
      {"health not a number", [](orvane::Value p) { p.set("health", std::nan("")); }},
      {"maximum as text", [](orvane::Value p) { p.set("maxHealth", "abc"); }},
      {"maximum 0", [](orvane::Value p) { p.set("maxHealth", 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    enter(c.edit);
    if (HasFatalFailure()) return;
    // Past the player's next heal (its counter stood at 112 steps), which
    // lifts health to the maximum.
    for (int i = 0; i < 80; ++i) frame();
    ASSERT_FALSE(main.gameScene->initialLoadingWorld);
    EXPECT_EQ(player().get("health").toNumber(), 100);
    EXPECT_EQ(player().get("maxHealth").toNumber(), 100);
    EXPECT_EQ(player().get("x").toNumber(), kX) << "not respawned";
    EXPECT_NEAR(player().get("y").toNumber(), kY, 0.07) << "not respawned";
    EXPECT_EQ(world->inventory[0].type, "dirt");
    EXPECT_EQ(world->inventory[0].count, 50);
    for (const auto& [id, drop] : world->drops.asMap()) EXPECT_NE(drop.get("type").asString(), "dirt") << "dropped";
    main.gameScene->leaveWorld();
  }
}

}  // namespace
