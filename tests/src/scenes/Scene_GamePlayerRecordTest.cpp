// A player's record edited by hand, played: the numbers the physics reckons
// with are read as a new player's where the edit left them unsound, and play
// goes on where the player stood.

#include <gtest/gtest.h>

#include <cmath>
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

  // Opens the world with the player's record edited by edit, and enters it.
  void enter(const std::function<void(orvane::Value)>& edit) {
    openInsideRock([&](orvane::LocalStorage& store) {
      store.data.set("gameMode", "survival");
      orvane::Value player = store.data.get("char");
      player.set("x", kX);
      player.set("y", kY);
      player.set("collisionMode", "walking");
      store.data.get("inventory").asArray()[0] = Item("dirt", 50).serialize();
      edit(player);
    });
    if (world) main.playWorld(main.scene, world);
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
    // Each case starts from the fixture, not from what the case before saved.
    ASSERT_EQ(player().get("healTimeout").toNumber(), 112);
    // Past the player's next heal (its counter stands at 112 steps), which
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
