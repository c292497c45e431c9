// What later parts of play fill in: until then these keep the scene running
// without them (no drop or block rules, no timers, no HUD, a
// stack drawn as its plain icon, a plain inventory intake).
#include <algorithm>
#include <cctype>

#include "content/BlockInfo.h"
#include "scenes/Scene_Game.h"
#include "world/World.h"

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

void Scene_Game::dropPhysics(const std::string&, WorldChunk*) {}
void Scene_Game::checkBlock(std::int32_t, std::int32_t) {}
void Scene_Game::runTimers() {}
void Scene_Game::renderGUI() {}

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

// STAND-IN for the inventory intake (its own branch replaces it): fills
// stacks of the same kind and data up to the kind's stack size, then empty
// slots; a given slot takes what it can and the rest is discarded.
std::int32_t Scene_Game::addToInventory(const orvane::Value& offered, std::int32_t slot) {
  Item item = Item::deserialize(offered);
  const std::int32_t limit = BlockInfo::get(item.type).integer("stackSize", 100);
  auto fill = [&](Item& into) {
    if (item.count < 1) return;
    if (into.type == "air" || into.count < 1) into = Item(item.type, 0, item.data);
    if (into.type != item.type || !(into.data == item.data)) return;
    const std::int32_t moved = std::max(0, std::min(item.count, limit - into.count));
    into.count += moved;
    item.count -= moved;
  };
  std::vector<Item>& slots = world->inventory;
  if (slot >= 0) {
    if (static_cast<std::size_t>(slot) < slots.size()) fill(slots[static_cast<std::size_t>(slot)]);
    return 0;
  }
  for (Item& into : slots) fill(into);
  return std::max(0, item.count);
}


}  // namespace scenes
