// What later parts of play fill in: until then these keep the scene running
// without them (no pause menu).
#include "scenes/Scene_Game.h"

namespace scenes {

void Scene_Game::renderPauseMenu() {}

}  // namespace scenes
