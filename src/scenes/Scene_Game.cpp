#include "scenes/Scene_Game.h"

#include "app/Language.h"
#include "orvane/Scene.h"
#include "world/World.h"

namespace scenes {

Scene_Game::Scene_Game(std::string sceneName, std::shared_ptr<orvane::Scene> scene, std::shared_ptr<World> world)
    : Scene_Base(std::move(sceneName), std::move(scene)), world(std::move(world)) {}

bool Scene_Game::isPaused(bool includeInventory) const {
  if (paused || loadingImportantChunks) return true;
  return includeInventory && inventoryType != 0;
}

void Scene_Game::showInventory(std::optional<int> type, const std::string& name) {
  int wanted = type.value_or(1);
  if (wanted == inventoryType && name == inventoryId) wanted = 0;
  inventoryType = wanted;
  inventoryId = wanted == 0 ? "" : name;
}

void Scene_Game::render() {
  Scene_Base::render();
  std::string line = Language::get("SINGLEPLAYER");
  if (cinematic) line += "  F1";
  if (debugMenu) line += "  F3";
  if (inventoryType != 0) line += "  " + Language::get("CRAFTING");
  drawString_static(line, 20, 30, 33, *scene, 1, 0xFFFFFF, 0, 0x000000);
}

}  // namespace scenes
