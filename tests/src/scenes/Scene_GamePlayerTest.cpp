/*
 * Tests the player-specific parts of the game scene against the player record, world and scene
 * from PlayerTestBase. Each test writes the record or world fields directly, calls one scene
 * method (charOuch, mobPhysics or the Scene_Game constructor) and reads the result back.
 * MobPhysicsChar keeps its camera and sleep state in static fields that every scene shares, so the
 * last test sets all of them and checks that constructing a scene clears them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "mobs/MobPhysicsChar.h"
#include "src/mobs/PlayerFixture.h"

using mobs::MobPhysicsChar;
using orvane::Value;

namespace {

class Scene_GamePlayerTest : public PlayerTestBase {};

}  // namespace

TEST_F(Scene_GamePlayerTest, CharOuchTakesOrGivesHealthUpToTheMaximum) {
  // In survival the amount is taken off health and the result is capped at the maximum but not
  // floored: 99 healed by 3 stops at 100, and 3 hit by 10 ends at -7. In creative any positive hit
  // fills health to the maximum, a negative amount heals up to the maximum, and zero leaves health
  // as it is.
  struct Case {
    const char* mode;
    double health, amount, after;
  } cases[] = {
      {"survival", 10, 4, 6},      {"survival", 99, -3, 100},  {"survival", 3, 10, -7},
      {"survival", 100, 0, 100},   {"creative", 10, 4, 100},   {"creative", 50, -1, 51},
      {"creative", 100, -1, 100},  {"creative", 10, 0, 10},
  };
  for (const Case& c : cases) {
    world->gameMode = c.mode;
    // The maximum is reset on every case because charOuch reads it for the cap.
    player.set("health", c.health);
    player.set("maxHealth", 100);
    scene->charOuch(player, c.amount);
    EXPECT_EQ(num("health"), c.after) << c.mode << " " << c.health << " " << c.amount;
  }
}

TEST_F(Scene_GamePlayerTest, OnlyThePlayerIsSteppedWhereverItIs) {
  Value zombie = world->newMob("zombie1", "zombie", "zombie", 30.5, 205);
  const Value before = zombie.clone();
  // A mob that names the player, dead: stepped as the player it would drop
  // the player's inventory.
  Value impostor = world->newMob("zombie2", "zombie", "zombie", 40.5, 205);
  impostor.set("id", "char");
  impostor.set("health", 0);
  const Value impostorBefore = impostor.clone();
  world->inventory[0] = Item("dirt", 50);
  scene->camX = -5000;  // the view far from both
  // An empty Value is stepped as well, and the test only needs that call not to fail.
  for (int i = 0; i < 10; ++i) {
    scene->mobPhysics(zombie, nullptr);
    scene->mobPhysics(impostor, nullptr);
    scene->mobPhysics(player, nullptr);
    scene->mobPhysics(Value(), nullptr);
  }
  // The zombie is compared against a clone taken before the loop, so any field mobPhysics wrote
  // would show up here.
  EXPECT_TRUE(zombie == before) << "other mobs have no physics";
  EXPECT_TRUE(impostor == impostorBefore) << "not even one that names the player";
  EXPECT_EQ(world->inventory[0].count, 50);
  EXPECT_LT(num("y"), 200) << "the player was stepped off screen too";
  EXPECT_EQ(MobPhysicsChar::camXTmp, -30.5);
}

TEST_F(Scene_GamePlayerTest, EnteringAnotherWorldStartsTheSleepAndCameraStateAfresh) {
  MobPhysicsChar::camXTmp = -12;
  MobPhysicsChar::camYTmp = -34;
  MobPhysicsChar::canSleep = true;
  MobPhysicsChar::skyCamera.set(3, 6);
  MobPhysicsChar::lastSleepFrame = 7;
  MobPhysicsChar::sleepProgression = 0.8;
  MobPhysicsChar::sleepProgressionSpeed = 0.9;
  // Constructing the scene is all that is done; it is never entered or framed.
  auto next = std::make_shared<scenes::Scene_Game>("game", nullptr, world);
  EXPECT_EQ(MobPhysicsChar::camXTmp, 0);
  EXPECT_EQ(MobPhysicsChar::camYTmp, 0);
  EXPECT_FALSE(MobPhysicsChar::canSleep);
  EXPECT_EQ(MobPhysicsChar::skyCamera, orvane::Point());
  EXPECT_FALSE(MobPhysicsChar::lastSleepFrame.has_value());
  EXPECT_EQ(MobPhysicsChar::sleepProgression, 0);
  EXPECT_EQ(MobPhysicsChar::sleepProgressionSpeed, 0);
}
