// Lying in a bed: the night skip and its fade, the view panning toward open
// sky, and getting up beside the bed.
#include <algorithm>
#include <cmath>

#include "app/FloorInt.h"
#include "app/Main.h"
#include "mobs/MobPhysicsChar.h"
#include "orvane/Mathz.h"
#include "scenes/Scene_Game.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Value;

namespace mobs {

void MobPhysicsChar::runStateSleeping(Value mob, scenes::Scene_Game& scene) {
  World& world = *scene.world;
  mob.set("xSpeed", 0);
  mob.set("ySpeed", 0);
  mob.set("x", std::floor(getX(mob)));
  mob.set("y", std::floor(getY(mob)));
  mob.set("textureSet", 4);
  mob.set("textureFrame", 1);

  const Value bed = getBedEntity(mob, scene);
  if (bed.isNull() || keyHeld(kKeyW)) {
    exitBed(mob, scene);
  } else {
    mob.set("textureDirection", bed.get("direction"));
  }

  // The fade follows the steps; the clock skip follows the rendered frames.
  const bool skippingNight = !world.weatherAndTime.isDay() && canSleep;
  sleepProgressionSpeed = skippingNight ? std::min(1.0, sleepProgressionSpeed + 0.002)
                                        : std::max(0.0, sleepProgressionSpeed - 0.004);
  sleepProgression = orvane::Mathz::interpolateSmootherstep(sleepProgressionSpeed);
  const std::uint32_t tick = Main::Instance ? Main::Instance->tick : 0;
  if (lastSleepFrame != tick) {
    lastSleepFrame = tick;
    for (std::int32_t i = timeSkipsPerFrame(skippingNight); i > 0; --i) scene.runTimeOfDay();
  }

  camXTmp = -std::floor((skyCamera.x * sleepProgression + getX(mob) + 1) * 16) * 0.0625;
  camYTmp = -std::floor((skyCamera.y * sleepProgression + getY(mob)) * 16) * 0.0625;
}

std::int32_t MobPhysicsChar::timeSkipsPerFrame(bool skippingNight) {
  if (skippingNight) return floorInt(sleepProgressionSpeed * 99);
  // Lying down by day still hurries the clock a little.
  return floorInt(std::max(4.0, sleepProgressionSpeed * 24));
}

void MobPhysicsChar::exitBed(Value mob, scenes::Scene_Game& scene) {
  if (mob.get("state").asString() != "sleeping") return;
  World& world = *scene.world;
  mob.set("state", "default");
  const Value bed = getBedEntity(mob, scene);
  const double x = getX(mob) + 1;
  const double y = getY(mob);
  mob.set("x", x);
  // On top of the bed when there is head room above it.
  if (!blocked(world, x - 0.5, y + 1, 1, 2)) return;
  // Else beside it: first away from the way the bed faces.
  const double d = !bed.isNull() && bed.get("direction") == Value(1) ? -1 : 1;
  if (!blocked(world, x + (d == 1 ? 1 : -2), y, 1, 2)) {
    mob.set("x", x + d * 1.5);
  } else if (!blocked(world, x + (d == 1 ? -2 : 1), y, 1, 2)) {
    mob.set("x", x - d * 1.5);
  }
}

Value MobPhysicsChar::getBedEntity(const Value& mob, scenes::Scene_Game& scene) {
  World& world = *scene.world;
  WorldChunk* chunk = world.createChunk(floorInt(getX(mob) / 8), floorInt(getY(mob) / 8));
  if (!chunk || !chunk->entities) return {};
  for (const auto& [key, ref] : *chunk->entities) {
    if (ref.type != "object") continue;
    const Value record = world.objects.get(ref.id);
    if (record.isMap() && record.get("type").asString() == "bed" && record.get("x") == mob.get("x") &&
        record.get("y") == mob.get("y")) {
      return record;
    }
  }
  return {};
}

}  // namespace mobs
