// What later parts of play fill in: until then these keep the scene running
// without them (no block rules, no timers, no pause menu).
#include "scenes/Scene_Game.h"

namespace scenes {

void Scene_Game::checkBlock(std::int32_t, std::int32_t) {}
void Scene_Game::runTimers() {}
void Scene_Game::renderPauseMenu() {}

}  // namespace scenes
