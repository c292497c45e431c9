// The player's body as the game scene drives it.
#include "scenes/Scene_Game.h"

namespace scenes {

void Scene_Game::mobPhysics(orvane::Value, WorldChunk*) {}
void Scene_Game::charOuch(orvane::Value, double) {}

}  // namespace scenes
