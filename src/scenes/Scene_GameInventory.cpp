// The inventory screens: opening and closing them, the inventory panel, one
// slot and one item icon, and the mouse rules every slot obeys.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/Main.h"
#include "app/Textures.h"
#include "content/BlockInfo.h"
#include "content/Inventory.h"
#include "content/Palette.h"
#include "orvane/Geom.h"
#include "orvane/Log.h"
#include "orvane/QuadPoolEntity.h"
#include "scenes/Scene_Game.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Value;

namespace scenes {
namespace {

constexpr std::int32_t kLeftShift = 0x400000E1;

// The per-vertex values of a coloured quad, six vertices of each. One map
// serves every call: the pool copies the numbers at once.
const orvane::QuadPoolEntity::AttribValues& colorValues(const std::array<double, 4>& color,
                                                        const std::array<double, 4>& offset) {
  static orvane::QuadPoolEntity::AttribValues values{{"color", std::vector<double>(24)},
                                                     {"colorOffset", std::vector<double>(24)}};
  std::vector<double>& colors = values.find("color")->second;
  std::vector<double>& offsets = values.find("colorOffset")->second;
  for (std::size_t i = 0; i < 24; ++i) {
    colors[i] = color[i % 4];
    offsets[i] = offset[i % 4];
  }
  return values;
}

// A rectangle of the icon's square through the transform, into one reused
// buffer.
std::span<const double> iconCorners(const orvane::Rectangle& rect, const orvane::Matrix4& transform) {
  static std::vector<double> vertices(18);
  return orvane::Geom::quadMatrixHelper(rect, transform, false, vertices);
}

// Magenta and black quarters over the icon's 16 by 16 square, for when the
// atlas has not even its "missing" picture.
void drawMissingLook(orvane::QuadPoolEntity& pool, const orvane::Matrix4& transform) {
  for (int i = 0; i < 4; ++i) {
    double magenta = i == 0 || i == 3 ? 1 : 0;
    orvane::PoolQuad quad;
    quad.clipPosition = orvane::Point(0, 0);
    quad.clipSize = orvane::Point(1, 1);
    quad.vertices = iconCorners(orvane::Rectangle((i % 2) * 8.0, (i / 2) * 8.0, 8, 8), transform);
    quad.attribValues = &colorValues({0, 0, 0, 0}, {magenta, 0, magenta, 1});
    pool.addQuad(quad, true);
  }
}

// Writes a slot back into a list of items, growing it to reach the index.
void storeSlot(std::vector<Item>& list, std::size_t index, const Item& slot) {
  if (index >= list.size()) list.resize(index + 1);
  list[index] = slot;
}

}  // namespace

void Scene_Game::showInventory(std::optional<INVENTORY_TYPE> type, const std::string& id) {
  INVENTORY_TYPE wanted = type.value_or(INVENTORY_TYPE::MAIN);
  inventoryAnimation = 0;
  // Whatever was in the crafting area and in hand falls at the player's feet
  // (in creative mode the world takes no drops, so they are gone).
  Value player = world->mobs.get("char");
  double px = player.get("x").toNumber(), py = player.get("y").toNumber();
  for (const Item& stack : inCrafting) {
    if (stack.count >= 1) world->addDrop(false, stack.type, px, py, stack.count, stack.data);
  }
  if (draggingItem.item.count > 0) {
    world->addDrop(false, draggingItem.item.type, px, py, draggingItem.item.count, draggingItem.item.data);
  }
  inCrafting.clear();
  draggingItem.item = Inventory::emptyItem();

  auto close = [this] {
    currentInventory.type = INVENTORY_TYPE::CLOSED;
    currentInventory.id.clear();
  };
  if (wanted == currentInventory.type || wanted == INVENTORY_TYPE::CLOSED) {
    close();
  } else if (wanted == INVENTORY_TYPE::MAIN) {
    if (currentInventory.type != INVENTORY_TYPE::CLOSED) {
      close();
    } else {
      inventoryAnimation = -96;
      currentInventory.type = INVENTORY_TYPE::MAIN;
      currentInventory.id.clear();
    }
  } else {
    // The click that opened a container must not act in it.
    Main::Instance->waitingForMouseUp = true;
    inventoryAnimation = -96;
    currentInventory.type = wanted;
    currentInventory.id = id;
  }
}

void Scene_Game::putAwayOpenScreen() { showInventory(INVENTORY_TYPE::CLOSED, ""); }

void Scene_Game::renderInventory() {
  const double W = Main::screenWidth;
  drawUI("inventoryGraphic", (W - 330) * 0.5, inventoryAnimation);
  const auto& coords = Inventory::inventorySlotCoords;
  std::vector<Item>& inventory = world->inventory;
  std::size_t slots = std::min({coords.size(), inventory.size(), static_cast<std::size_t>(Inventory::kSlots)});
  for (std::size_t i = 0; i < slots; ++i) {
    auto x = static_cast<std::int32_t>(std::floor((W - 330) * 0.5) + coords[i].x);
    auto y = static_cast<std::int32_t>(std::floor(inventoryAnimation) + coords[i].y);
    drawUI("inventoryBox1", x, y);
    renderInventorySlot(inventory[i], x, y, "inventory" + std::to_string(i));
    if (!Main::Instance->waitingForMouseUp) handleInventoryMouse(x, y, inventory, static_cast<std::int32_t>(i));
    normalizeStack(draggingItem.item);
    normalizeStack(inventory[i]);
  }
  renderInventoryPanels();
}

std::string Scene_Game::itemTexture(const Item& item) {
  Value texture = BlockInfo::get(item.type).get("itemTexture");
  return texture.isNull() ? item.type : texture.toString();
}

void Scene_Game::renderInventorySlot(const Item& item, std::int32_t x, std::int32_t y, const std::string& id,
                                     orvane::QuadPoolEntity* pool, std::int32_t layer) {
  if (item.type == "air") return;
  orvane::QuadPoolEntity& target = pool ? *pool : *uiEntity;
  // A pack without this picture shows the missing look; the stack stays, or
  // a save would keep the loss.
  std::string texture = itemTexture(item);
  if (!Textures::hasTexture(texture) && reportedDrawFaults.insert("texture:" + item.type).second) {
    ORVANE_LOG("Bad texture (" + id + "): " + item.type);
  }
  tempMatrix.reset().translate(x + 8, y + 8);
  renderItem(item, tempMatrix, target);

  if (item.count > 1) {
    drawString(std::to_string(item.count), x, y + 15, 15, *scene, 1, 0xFFFFFF, 0, std::nullopt, 0, 32, true,
               id + "Count", layer);
  }
  std::int32_t damage = item.getDamage();
  if (damage > 0) {
    const auto& grey = Textures::get("itemBarGrey");
    const auto& green = Textures::get("itemBarGreen");
    orvane::Point at(x + 3, y + 3);
    if (grey) copyPixels(target, *grey, orvane::Rectangle(0, 0, grey->get_width(), 4), at);
    double limit = item.getBlockInfo().number("damageValue");
    if (green && limit > 0) {
      // A save may hold wear past the limit: no bar then, never a negative one.
      double width = std::max(0.0, std::floor((1 - damage / limit) * green->get_width()));
      copyPixels(target, *green, orvane::Rectangle(0, 0, width, 4), at);
    }
  }
}

void Scene_Game::renderItem(const Item& item, const orvane::Matrix4& transform, orvane::QuadPoolEntity& pool,
                            std::optional<std::uint32_t> tint) {
  std::optional<std::array<double, 4>> color;
  if (tint) {
    auto channel = [t = *tint](int shift) { return static_cast<double>((t >> shift) & 0xFFu) / 255; };
    color = std::array<double, 4>{channel(16), channel(8), channel(0), channel(24)};
  }
  if (item.type == "wool") {
    std::string name = item.data.get("type").toString();
    const Palette::WoolColor* wool = Palette::getWoolColor(name);
    if (!wool) {
      if (reportedDrawFaults.insert("wool:" + name).second) ORVANE_LOG("Missing wool color: " + name);
      // The data map is shared with the stack's holder: this mends the stack.
      if (item.data.isMap()) item.data.set("type", "white");
    } else {
      if (!color) color = std::array<double, 4>{1, 1, 1, 1};
      for (std::size_t c = 0; c < 3; ++c) (*color)[c] *= wool->array[c];
    }
  }

  const auto& region = Textures::get(itemTexture(item));
  if (!region) {
    drawMissingLook(pool, transform);
    return;
  }
  orvane::PoolQuad quad;
  quad.clipPosition = orvane::Point(region->x, region->y);
  quad.clipSize = orvane::Point(region->get_width(), region->get_height());
  quad.vertices = iconCorners(orvane::Rectangle(0, 0, region->get_width(), region->get_height()), transform);
  if (color) quad.attribValues = &colorValues(*color, {0, 0, 0, 0});
  pool.addQuad(quad, true);
}

bool Scene_Game::pointerInSlot(std::int32_t x, std::int32_t y) {
  const orvane::Point& mouse = Main::Instance->mouse;
  return x < mouse.x && mouse.x <= x + 32 && y < mouse.y && mouse.y <= y + 32;
}

void Scene_Game::handleInventoryMouse(std::int32_t x, std::int32_t y, std::vector<Item>& list, std::int32_t index,
                                      const Value& container) {
  if (index < 0 || !pointerInSlot(x, y)) return;
  auto at = static_cast<std::size_t>(index);
  Item slot = at < list.size() ? list[at] : Item();
  if (!applyMouseToSlot(slot)) return;
  storeSlot(list, at, slot);
  markContainerForSaving(container);
}

void Scene_Game::handleInventoryMouse(std::int32_t x, std::int32_t y, const Value& list, std::int32_t index,
                                      const Value& container) {
  if (!list.isArray()) return;
  if (index < 0 || !pointerInSlot(x, y)) return;
  auto at = static_cast<std::size_t>(index);
  orvane::ValueArray& stored = list.asArray();
  Item slot = at < stored.size() && stored[at].isMap() ? Item::deserialize(stored[at]) : Item();
  if (!applyMouseToSlot(slot)) return;
  if (at >= stored.size()) stored.resize(at + 1, Inventory::emptyItem().serialize());
  stored[at] = slot.serialize();
  markContainerForSaving(container);
}

void Scene_Game::markContainerForSaving(const Value& container) {
  if (!container.isMap()) return;
  WorldChunk* chunk = world->createChunk(World::floorToInt(container.get("x").toNumber() * 0.125),
                                         World::floorToInt(container.get("y").toNumber() * 0.125));
  if (chunk && chunk->region) chunk->region->needsSave = true;
}

bool Scene_Game::applyMouseToSlot(Item& slot) {
  Main& main = *Main::Instance;
  const bool left = main.mouseDown() == 1, right = main.rightMouseDown() == 1;
  const bool split = right || main.keyDown(kLeftShift) != 0;
  Item& hand = draggingItem.item;
  const bool handHolds = !Inventory::holdsNothing(hand);

  if (Inventory::holdsNothing(slot)) {
    if (!handHolds || !(left || right)) return false;
    slot = hand.clone();
    // Never more than the kind allows in one slot; the rest stays in hand.
    slot.count = split ? 1 : std::min(hand.count, getStackSize(hand.type));
    hand.count -= slot.count;
    if (hand.count <= 0) hand = Inventory::emptyItem();
    return true;
  }

  tooltip = capFirst(BlockInfo::get(slot.type).name());
  if (!(left || right)) return false;
  if (handHolds && !sameItems(hand, slot)) {
    Item held = hand.clone();
    hand = slot.clone();
    slot = held;
    return true;
  }
  const std::int32_t limit = getStackSize(slot.type);
  if (!handHolds) {
    if (split) {
      // The larger half comes up: a stack of 1 leaves the slot empty.
      std::int32_t taken = std::min(slot.count - slot.count / 2, limit);
      hand = slot.clone();
      hand.count = taken;
      slot.count -= taken;
    } else {
      hand = slot.clone();
      slot = Inventory::emptyItem();
    }
    return true;
  }
  std::int32_t moved = split ? 1 : hand.count;
  moved = std::min(moved, limit - slot.count);
  if (moved <= 0) return false;
  slot.count += moved;
  hand.count -= moved;
  if (hand.count <= 0) hand = Inventory::emptyItem();
  return true;
}

void Scene_Game::normalizeStack(Item& item) {
  if (Inventory::holdsNothing(item)) item = Inventory::emptyItem();
}

bool Scene_Game::sameItems(const Item& a, const Item& b) {
  if (a.type != b.type) return false;
  // Every key of either map must read the same in the other; a missing map
  // or key reads null.
  auto agree = [](const Value& from, const Value& other) {
    if (!from.isMap()) return true;
    for (const auto& [key, value] : from.asMap()) {
      Value theirs = other.get(key);
      bool equal = value.isNumber() && theirs.isNumber() ? value.toNumber() == theirs.toNumber() : value.same(theirs);
      if (!equal) return false;
    }
    return true;
  };
  return agree(a.data, b.data) && agree(b.data, a.data);
}

std::int32_t Scene_Game::getStackSize(std::string_view type) { return Item::stackSize(type); }

}  // namespace scenes
