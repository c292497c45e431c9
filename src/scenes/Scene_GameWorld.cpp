// The world pass of the game scene.
#include "scenes/Scene_Game.h"

namespace scenes {

void Scene_Game::renderWorld() {}
void Scene_Game::renderBlockSelector() {}
void Scene_Game::renderEntities() {
  renderParticles();
  renderMob("char", nullptr);
}
Scene_Game::EntityFunction Scene_Game::entityRenderFunction(const std::string& type) const {
  if (type == "drop") return &Scene_Game::renderDrop;
  if (type == "mob") return &Scene_Game::renderMob;
  if (type == "object") return &Scene_Game::renderObject;
  return &Scene_Game::nullFunction;
}
void Scene_Game::renderMob(const std::string&, WorldChunk*) {}
void Scene_Game::renderDrop(const std::string&, WorldChunk*) {}
void Scene_Game::renderObject(const std::string&, WorldChunk*) {}
void Scene_Game::nullFunction(const std::string&, WorldChunk*) {}

}  // namespace scenes
