// Particles of the game scene.
#include "scenes/Scene_Game.h"

namespace scenes {

void Scene_Game::renderParticles() {}
void Scene_Game::particlePhysics(const std::string&) {}
void Scene_Game::addParticles(const std::string&, double, double, double, const std::string&, bool, double, double,
                              double, std::int32_t, bool) {}

}  // namespace scenes
