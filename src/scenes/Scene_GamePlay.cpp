// What later parts of play fill in: until then these keep the scene running
// without them (no block interaction, no drop, object or block rules, no
// timers, no HUD or pause menu, a stack drawn as its plain icon).
#include "scenes/Scene_Game.h"

#include <stdexcept>

#include "app/Textures.h"
#include "scenes/LitQuads.h"

namespace scenes {

std::string Scene_Game::capFirst(const std::string& text) {
  if (text.empty()) return text;
  std::string result = text;
  if (result[0] >= 'a' && result[0] <= 'z') result[0] = static_cast<char>(result[0] - 'a' + 'A');
  return result;
}

void Scene_Game::interactWithBlocks() {}
void Scene_Game::dropPhysics(const std::string&, WorldChunk*) {}
void Scene_Game::objectPhysics(const std::string&, WorldChunk*) {}
void Scene_Game::checkBlock(std::int32_t, std::int32_t) {}
void Scene_Game::runTimers() {}
void Scene_Game::renderGUI() {}
void Scene_Game::renderPauseMenu() {}

// The stack's own atlas texture ("missing" for a type the atlas lacks), lit;
// no count, wear or item form yet.
void Scene_Game::renderItem(const Item& item, const orvane::Matrix4& matrix, orvane::QuadPoolEntity& pool,
                            std::uint32_t light) {
  const auto& texture = Textures::get(item.type);
  if (!texture) throw std::runtime_error("no texture for " + item.type);
  LitQuads::addSprite(pool, *texture, matrix, light);
}

void Scene_Game::showInventory(std::optional<INVENTORY_TYPE> type, const std::string& id) {
  INVENTORY_TYPE wanted = type.value_or(INVENTORY_TYPE::MAIN);
  if (wanted == currentInventory.type && id == currentInventory.id) wanted = INVENTORY_TYPE::CLOSED;
  currentInventory.type = wanted;
  currentInventory.id = wanted == INVENTORY_TYPE::CLOSED ? "" : id;
}

}  // namespace scenes
