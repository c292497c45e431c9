// The player's body as the game scene drives it.
#include "mobs/MobPhysicsChar.h"
#include "scenes/Scene_Game.h"
#include "world/World.h"

namespace scenes {

void Scene_Game::mobPhysics(orvane::Value mob, WorldChunk*) {
  // Only the player has a body to step; other mobs stand where they are,
  // on screen or off.
  if (!mob.isMap() || mob.get("id").asString() != "char") return;
  mobs::MobPhysicsChar::run(mob, *this);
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
