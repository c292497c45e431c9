// The step as a whole: the state routine, then breath, the void, death or
// healing, and the camera easing toward the target the routine set.
#include "mobs/MobPhysicsChar.h"

#include <algorithm>
#include <cmath>

#include "app/FloorInt.h"
#include "app/Main.h"
#include "content/BlockInfo.h"
#include "orvane/Mathz.h"
#include "orvane/Rectangle.h"
#include "scenes/Scene_Game.h"
#include "world/World.h"

using orvane::Value;

namespace mobs {

namespace {

// Moves a camera coordinate toward its target by a share of the way (1 /
// divisor), but never less than one pixel while a pixel or more remains.
double easeToward(double cam, double target, double divisor) {
  const double d = target - cam;
  if (std::abs(d) * 16 < 1) return cam;
  if (std::abs(d) * 16 / divisor >= 1) return cam + d / divisor;
  return cam + orvane::Mathz::sign(d) * 0.0625;
}

}  // namespace

void MobPhysicsChar::run(Value mob, scenes::Scene_Game& scene) {
  if (mob.get("state").asString() == "sleeping") {
    runStateSleeping(mob, scene);
  } else {
    runStateDefault(mob, scene);
  }
  breathe(mob, scene);
  if (getY(mob) < -5) scene.charOuch(mob, 0.2);
  const bool respawned = respawnOrHeal(mob, scene);
  easeCamera(scene);
  if (respawned) scene.checkIfImportantChunksNeedToBeLoaded();
}

void MobPhysicsChar::breathe(const Value& mob, scenes::Scene_Game& scene) {
  const BlockDefinition& head = BlockInfo::get(scene.world->getFG(getX(mob), getY(mob) + 1.5));
  if (head.get("liquid").toInt() != 0) {
    const double air = std::max(0.0, mob.get("air").toNumber(100) - 0.0555555555);
    mob.set("air", air);
    if (air <= 0 && numberOf(mob, "damageTimeout") <= 0) {
      mob.set("damageTimeout", 60);
      scene.charOuch(mob, 2);
    }
  } else {
    mob.set("air", std::min(100.0, numberOf(mob, "air") + 0.333333333));
  }
}

bool MobPhysicsChar::respawnOrHeal(const Value& mob, scenes::Scene_Game& scene) {
  World& world = *scene.world;
  if (mob.has("health") && numberOf(mob, "health") <= 0) {
    // The items stay where the player fell.
    world.dropInventory();
    const bool bed = mob.has("spawnX") && mob.has("spawnY");
    const orvane::Point spot = bed ? orvane::Point(getSpawnX(mob), getSpawnY(mob)) : world.respawnSpot();
    const double x = spot.x + 1;
    const double y = spot.y + 0.5;
    mob.set("x", x);
    mob.set("y", y);
    // The new life starts at rest: a fall cut short by death must not land
    // at the spawn point and hurt again.
    mob.set("xSpeed", 0);
    mob.set("ySpeed", 0);
    mob.set("wasFalling", false);
    camXTmp = -x;
    camYTmp = -y;
    mob.set("health", numberOf(mob, "maxHealth"));
    return true;
  }
  if (numberOf(mob, "healTimeout") > 0) {
    mob.set("healTimeout", numberOf(mob, "healTimeout") - 1);
  } else {
    scene.charOuch(mob, -1);
    mob.set("healTimeout", 120);
  }
  return false;
}

void MobPhysicsChar::easeCamera(scenes::Scene_Game& scene) {
  // Vertically five times faster, so that falls and jumps stay in view.
  scene.camX = easeToward(scene.camX, camXTmp, 10);
  scene.camY = easeToward(scene.camY, camYTmp, 2);
  // Too far to glide (a respawn, a long fall): jump.
  if (std::abs(camXTmp - scene.camX) > 30) scene.camX = camXTmp;
  if (std::abs(camYTmp - scene.camY) > 30) scene.camY = camYTmp;
  scene.camX = std::floor(scene.camX * 16) * 0.0625;
  scene.camY = std::floor(scene.camY * 16) * 0.0625;
}

std::optional<BlockId> MobPhysicsChar::landingDust(World& world, double x, double y) {
  const BlockId under = world.getFG(floorInt(x), floorInt(y - 1 + 0.5));
  if (!BlockInfo::has(under, BlockInfo::Solid)) return std::nullopt;
  return under;
}

bool MobPhysicsChar::keyHeld(std::int32_t code) { return Main::Instance && Main::Instance->keyDown(code) != 0; }

bool MobPhysicsChar::solidAt(World& world, std::int32_t c, std::int32_t r) {
  return BlockInfo::has(world.getFG(c, r), BlockInfo::Solid);
}

bool MobPhysicsChar::blocked(World& world, double x, double y, double width, double height, std::string_view group) {
  return world.collision(orvane::Rectangle(x, y, width, height), group) != nullptr;
}

double MobPhysicsChar::numberOf(const Value& mob, std::string_view field) { return mob.get(field).toNumber(0); }
double MobPhysicsChar::getX(const Value& mob) { return numberOf(mob, "x"); }
double MobPhysicsChar::getY(const Value& mob) { return numberOf(mob, "y"); }
double MobPhysicsChar::getXSpeed(const Value& mob) { return numberOf(mob, "xSpeed"); }
double MobPhysicsChar::getYSpeed(const Value& mob) { return numberOf(mob, "ySpeed"); }
double MobPhysicsChar::getSpawnX(const Value& mob) { return numberOf(mob, "spawnX"); }
double MobPhysicsChar::getSpawnY(const Value& mob) { return numberOf(mob, "spawnY"); }

void MobPhysicsChar::resetForNewPlay() {
  camXTmp = 0;
  camYTmp = 0;
  canSleep = false;
  skyCamera = orvane::Point();
  lastSleepFrame.reset();
  sleepProgression = 0;
  sleepProgressionSpeed = 0;
}

}  // namespace mobs
