// The player's body as the game scene drives it.
#include <optional>
#include <string>

#include "mobs/MobPhysicsChar.h"
#include "orvane/Log.h"
#include "scenes/Scene_Game.h"
#include "world/World.h"

namespace scenes {

void Scene_Game::mobPhysics(orvane::Value mob, WorldChunk*) {
  // Only the player has a body to step; other mobs stand where they are,
  // on screen or off. The player is the world's record under "char", never
  // a region's mob that names it.
  if (!mob.isMap() || !mob.same(world->mobs.get("char"))) return;
  mobs::MobPhysicsChar::run(mob, *this);
}

bool Scene_Game::placePlayerWhereItFits() {
  orvane::Value player = world->mobs.get("char");
  if (!player.isMap()) return true;
  // Noclip passes through rock by choice, and a sleeper's place is its bed.
  if (player.get("collisionMode").asString() == "noclip" || player.get("state").asString() == "sleeping") return true;
  const double x = playerNumber("x"), y = playerNumber("y");
  if (!mobs::MobPhysicsChar::cellsKnownAround(*world, x)) return false;
  const std::optional<orvane::Point> place = mobs::MobPhysicsChar::placeToFit(*world, x, y);
  const std::string from = orvane::Value(x).toString() + ", " + orvane::Value(y).toString();
  if (!place) {
    ORVANE_LOG("Player is inside solid ground at " + from + " and no place within " +
               std::to_string(mobs::MobPhysicsChar::kPlaceSearchRadius) + " blocks fits; left there");
    return true;
  }
  if (place->x == x && place->y == y) return true;
  player.set("x", place->x);
  player.set("y", place->y);
  // Set down at rest: a fall or a flight from the old place goes no further.
  player.set("xSpeed", 0);
  player.set("ySpeed", 0);
  player.set("wasFalling", false);
  camX = -place->x;
  camY = -place->y;
  ORVANE_LOG("Player was inside solid ground at " + from + "; moved to " + orvane::Value(place->x).toString() +
             ", " + orvane::Value(place->y).toString());
  return true;
}

void Scene_Game::charOuch(orvane::Value mob, double amount) {
  if (!mob.isMap()) return;
  if (amount > 0 && world && world->gameMode == "creative") {
    // Creative players shrug off every hurt.
    if (mob.has("maxHealth")) mob.set("health", mob.get("maxHealth"));
    return;
  }
  double health = mob.get("health").toNumber(0) - amount;
  // No lower bound: dying is the physics' business.
  if (mob.has("maxHealth") && mob.get("maxHealth").toNumber(0) < health) health = mob.get("maxHealth").toNumber(0);
  mob.set("health", health);
}

}  // namespace scenes
