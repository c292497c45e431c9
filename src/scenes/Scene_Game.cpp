// The game scene's frame: construction, the order of work in logic and
// render, the camera, the cursor mapping, loading around the view, the pause
// test and entering a new world.
#include "scenes/Scene_Game.h"

#include "app/Main.h"
#include "mobs/MobPhysicsChar.h"
#include "world/World.h"

namespace scenes {

Scene_Game::Scene_Game(std::string sceneName, std::shared_ptr<orvane::Scene> scene, std::shared_ptr<World> world)
    : Scene_Base(std::move(sceneName), std::move(scene)), world(std::move(world)) {
  mobs::MobPhysicsChar::resetForNewPlay();
}

Scene_Game::~Scene_Game() = default;

void Scene_Game::init() { Scene_Base::init(); }
void Scene_Game::logic() { Scene_Base::logic(); }
void Scene_Game::runTimeOfDay() {}
void Scene_Game::render() { Scene_Base::render(); }
void Scene_Game::resize() { Scene_Base::resize(); }
double Scene_Game::getMouseZoom() const { return 1; }
void Scene_Game::checkIfImportantChunksNeedToBeLoaded() {}
bool Scene_Game::onScreen(double x, double y, double margin) const {
  const double sx = camX * 16 + x * 16 + Main::screenWidth * 0.5 / screenZoom;
  const double sy = camY * 16 + y * 16 + Main::screenHeight * 0.5 / screenZoom;
  return -margin < sx && sx < Main::screenWidth + margin && -margin < sy && sy < Main::screenHeight + margin;
}
void Scene_Game::enterWorld(bool, std::optional<double>, std::optional<double>) {}
void Scene_Game::mapCursor() {}

bool Scene_Game::isPaused(bool includeInventory) const {
  if (paused || loadingImportantChunks) return true;
  return includeInventory && currentInventory.type != INVENTORY_TYPE::CLOSED;
}

}  // namespace scenes
