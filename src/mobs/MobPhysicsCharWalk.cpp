// Walking, flying and noclip: side walls, ground and landing, climbing,
// step-up, hurting blocks, jumping and flying keys, head bumps, animation,
// friction, the move, and the camera target leaning toward the pointer.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/FloorInt.h"
#include "app/Main.h"
#include "content/BlockInfo.h"
#include "mobs/MobPhysicsChar.h"
#include "orvane/Mathz.h"
#include "orvane/Rectangle.h"
#include "scenes/Scene_Game.h"
#include "world/World.h"

using orvane::Value;

namespace mobs {

namespace {

// Sixteenths of a block per step of downward speed beyond which a landing
// hurts.
constexpr double kSafeFallSpeed = 2.3;

double fallDamage(double ySpeed) {
  const double excess = std::max(0.0, -ySpeed - kSafeFallSpeed);
  return std::floor(excess * excess * excess * 100 + 0.5);
}

// The camera target leans a quarter of the pointer's distance from the screen
// centre toward it, at most a quarter of the screen.
double lean(double pointer, double screenSize, double zoom) {
  const double reach = screenSize * 0.25 / zoom;
  return orvane::Mathz::clamp(-reach, reach, (pointer - screenSize * 0.5) * 0.25 / zoom);
}

}  // namespace

orvane::Rectangle MobPhysicsChar::feetBox(double x, double y) { return orvane::Rectangle(x - 0.21875, y, 0.4375, 0.25); }

bool MobPhysicsChar::onGround(World& world, double x, double y) { return world.collision(feetBox(x, y)) != nullptr; }

void MobPhysicsChar::endFallOnGround(Value mob, World& world) {
  if (!mob.isMap() || mob.get("collisionMode") == Value("noclip")) return;
  // The landing step would hurt by the speed the record kept, though the
  // fall that speed belonged to is over: the feet are down.
  if (!onGround(world, getX(mob), getY(mob))) return;
  mob.set("wasFalling", false);
  if (getYSpeed(mob) < 0) mob.set("ySpeed", 0);
}

bool MobPhysicsChar::wallAt(World& world, double x, double y, int side) {
  return blocked(world, side < 0 ? x - 0.59375 : x + 0.34375, y + 0.5, 0.25, 1.1875);
}

double MobPhysicsChar::blockHurt(World& world, std::int32_t bx, std::int32_t by) {
  double hurt = 0;
  for (std::int32_t r = by; r <= by + 2; ++r) {
    const BlockDefinition& kind = BlockInfo::get(world.getFG(bx, r));
    if (!kind.has("hurt")) continue;
    const double v = kind.number("hurt");
    hurt = r == by ? std::trunc(v) : std::floor(std::max(hurt, v));
  }
  return hurt;
}

void MobPhysicsChar::runStateDefault(Value mob, scenes::Scene_Game& scene) {
  World& world = *scene.world;
  const std::string& mode = mob.get("collisionMode").asString();
  const bool noclip = mode == "noclip";
  const bool flying = mode == "flying";
  const bool walking = mode == "walking";
  double x = getX(mob);
  double y = getY(mob);
  double xSpeed = getXSpeed(mob);
  double ySpeed = getYSpeed(mob);
  const std::int32_t bx = floorInt(x);
  const std::int32_t by = floorInt(y - 1 + 0.5);  // the row under the feet

  // Sides: a wall stops the push toward it and eats the key.
  if (!noclip && wallAt(world, x, y, -1)) {
    xSpeed = std::max(xSpeed, 0.0);
  } else if (!scene.isPaused(true) && keyHeld(kKeyA)) {
    xSpeed -= 0.6;
    if (flying || noclip) xSpeed -= 1.2;
    mob.set("textureDirection", -1);
  }
  if (!noclip && wallAt(world, x, y, 1)) {
    xSpeed = std::min(xSpeed, 0.0);
  } else if (!scene.isPaused(true) && keyHeld(kKeyD)) {
    xSpeed += 0.6;
    if (flying || noclip) xSpeed += 1.2;
    mob.set("textureDirection", 1);
  }

  // Ground, or else climbing and gravity.
  bool airborne = false;
  std::optional<World::CollisionObject> climb;
  double climbFraction = 0;
  const orvane::Rectangle feet = feetBox(x, y);
  const double feetLeft = feet.x;
  const double feetWidth = feet.get_width();
  if (!noclip && world.collision(feet) != nullptr) {
    if (walking && mob.get("wasFalling").toBool()) {
      scene.charOuch(mob, fallDamage(ySpeed));
      if (std::optional<BlockId> dust = landingDust(world, x, y)) {
        scene.addParticles("dust", x, y - 0.125, 10, dust->name(), true, -1, xSpeed / 3);
      }
    }
    if (walking || flying) {
      ySpeed = std::max(ySpeed, 0.0);
      mob.set("wasFalling", false);
    }
  } else if (walking) {
    if (World::CollisionObject* hit = world.collision(feet, "climb")) {
      climb = *hit;
      // How much of the body is in the climbable block, in tenths.
      std::int32_t inside = 0;
      for (std::int32_t i = 0; i < 10; ++i) {
        if (blocked(world, feetLeft, y + i / 5.0, feetWidth, i / 5.0, "climb")) ++inside;
      }
      climbFraction = inside / 10.0;
    }
    ySpeed -= Main::gravity;
    mob.set("wasFalling", true);
    mob.set("wasFallingFromHeight", true);
    airborne = true;
  }

  // Step-up: lift the feet out of a low ledge ahead, a sixteenth at a time,
  // while the head has room.
  if (!noclip) {
    const double left = x + xSpeed * 0.0625 - 0.171875;
    for (std::int32_t i = 0; i < 5; ++i) {
      if (!blocked(world, left, y + 0.0625, 0.34375, 0.0625)) break;
      if (blocked(world, left, y + 1.75, 0.34375, 0.0625)) break;
      ySpeed = 0;
      y += 0.0625;
    }
  }

  if (numberOf(mob, "damageTimeout") > 0) {
    mob.set("damageTimeout", numberOf(mob, "damageTimeout") - 1);
  } else if (const double hurt = blockHurt(world, bx, by); hurt > 0) {
    mob.set("damageTimeout", 60);
    scene.charOuch(mob, hurt);
  }

  std::optional<World::CollisionObject> slippery;
  if (World::CollisionObject* hit = world.collision(feet, "slippery")) {
    slippery = *hit;
  }

  const bool bodyFree = !solidAt(world, bx, by + 1) && !solidAt(world, bx, by + 2);
  if (!scene.isPaused(true) && keyHeld(kKeyW)) {
    if (walking && !airborne) {
      if (bodyFree && ySpeed <= 0) ySpeed = 2.8;
    } else if (walking && climb && climb->type == "block") {
      const double speed = BlockInfo::get(climb->id).get("climb").get("speed").toNumber();
      ySpeed += ySpeed > 0 ? speed * (1.1 - 0.1 * climbFraction) : speed * climbFraction;
    } else if ((flying || noclip) && (noclip || bodyFree)) {
      ySpeed += 1.2;
    }
  }
  if (!scene.isPaused(true) && keyHeld(kKeyS) && (flying || noclip) && (noclip || bodyFree)) ySpeed -= 1.2;

  if (!noclip && blocked(world, x - 0.21875, y + 1.6875, 0.5625, 0.25)) ySpeed = -std::abs(ySpeed) * 0.5;

  if (airborne) {
    mob.set("textureSet", 2);
    mob.set("textureFrame", ySpeed > 0 ? 5 : 2);
  } else if (std::floor(xSpeed + 0.5) == 0) {
    mob.set("textureSet", 0);
    mob.set("textureFrame", 1);
  } else {
    mob.set("textureSet", 2);
    mob.set("textureFrame", orvane::Mathz::modulus(numberOf(mob, "textureFrame") + 0.075 - 1, 6) + 1);
  }

  if (walking) {
    xSpeed *= 0.6;
    if (slippery && slippery->type == "block") xSpeed *= BlockInfo::get(slippery->id).number("slippery");
    ySpeed *= Main::airResistance;
    if (climb && climb->type == "block") {
      const double dampening = BlockInfo::get(climb->id).get("climb").get("dampening").toNumber();
      ySpeed *= dampening * climbFraction + (1 - climbFraction);
    } else if (climb) {
      ySpeed *= 0.8;
    }
  } else if (flying || noclip) {
    xSpeed *= 0.5;
    ySpeed *= 0.5;
  }

  x += xSpeed * 0.0625;
  y += ySpeed * 0.0625;
  mob.set("x", x);
  mob.set("y", y);
  mob.set("xSpeed", xSpeed);
  mob.set("ySpeed", ySpeed);

  const orvane::Point target =
      cameraTarget(x, y, scene.screenZoom, Main::Instance ? Main::Instance->mouse : orvane::Point());
  camXTmp = target.x;
  camYTmp = target.y;
}

orvane::Point MobPhysicsChar::cameraTarget(double x, double y, double zoom, const orvane::Point& pointer) {
  // Scene y grows downward; the view centres 30 pixels above the feet.
  return orvane::Point(-std::floor(x * 16) * 0.0625 - lean(pointer.x, Main::screenWidth, zoom) * 0.0625,
                       -std::floor(y * 16) * 0.0625 - (30 - lean(pointer.y, Main::screenHeight, zoom)) * 0.0625);
}

}  // namespace mobs
