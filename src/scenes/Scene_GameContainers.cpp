// The chest and campfire panels: the slots of a placed object's lists, kept
// in its record so that they are saved with its region. The campfire timer
// burns the fuel and cooks; this panel only shows and moves the stacks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "app/Language.h"
#include "app/Main.h"
#include "app/Textures.h"
#include "content/BlockInfo.h"
#include "content/Inventory.h"
#include "orvane/Log.h"
#include "orvane/QuadPoolEntity.h"
#include "scenes/Scene_Game.h"
#include "world/SavedRecords.h"
#include "world/World.h"

using orvane::Value;

namespace scenes {
namespace {

constexpr std::int32_t kChestSlots = Inventory::kChestSlots;
constexpr std::int32_t kCampfireSlots = Inventory::kCampfireSlots;
// The faded look of the item still burning in an empty fuel slot.
constexpr std::uint32_t kBurningTint = 0x4CFFFFFFu;

// The stack at `index` of a stored list, a missing or unreadable entry first
// made a new empty item, so that the timers and the save read every slot the
// panel shows.
Item storedStack(const Value& list, std::size_t index) {
  orvane::ValueArray& stored = list.asArray();
  if (index >= stored.size()) stored.resize(index + 1);
  if (!stored[index].isMap()) stored[index] = Inventory::emptyItem().serialize();
  return Item::deserialize(stored[index]);
}

// What a list that the panel only reads holds at `index`: an empty item for
// an entry it lacks.
Item readStack(const Value& list, std::size_t index) {
  return list.isArray() && index < list.size() && list.at(index).isMap() ? Item::deserialize(list.at(index))
                                                                         : Inventory::emptyItem();
}

double readNumber(const Value& list, std::size_t index) {
  return list.isArray() && index < list.size() ? list.at(index).toNumber(0) : 0;
}

// A stored stack at count 0 or below becomes a fresh empty item.
void normalizeStored(const Value& list, std::size_t index) {
  const Item stack = Item::deserialize(list.at(index));
  if (Inventory::holdsNothing(stack) && !(stack.type == "air" && stack.count == 0)) {
    list.asArray()[index] = Inventory::emptyItem().serialize();
  }
}

// The hand may go into a slot that takes only kinds with `field`: it is
// empty, or of such a kind.
bool handFits(const Item& hand, const char* field) {
  return hand.count <= 0 || BlockInfo::get(hand.type).has(field);
}

// One slot of a container's list, in two halves around whatever a panel
// draws over the stack: its box and stack, then the mouse and the stacks
// made whole.
class StoredSlot {
 public:
  StoredSlot(Scene_Game& scene, const Value& record, const Value& list, std::int32_t index, std::int32_t x,
             std::int32_t y)
      : scene_(scene), record_(record), list_(list), index_(index), x_(x), y_(y) {}

  Item show(const std::string& id) const {
    Item stack = storedStack(list_, static_cast<std::size_t>(index_));
    scene_.drawUI("inventoryBox1", x_, y_);
    scene_.renderInventorySlot(stack, x_, y_, id);
    return stack;
  }

  // The mouse acts only when `takes` allows the hand in; over an empty slot
  // the pointer shows the hint of `emptyHint`, a language key, if any.
  void handle(bool takes, const char* emptyHint = nullptr) const {
    const auto at = static_cast<std::size_t>(index_);
    if (takes && !Main::Instance->waitingForMouseUp) scene_.handleInventoryMouse(x_, y_, list_, index_, record_);
    if (emptyHint && storedStack(list_, at).type == "air" && Scene_Game::pointerInSlot(x_, y_)) {
      scene_.tooltip = Language::get(emptyHint);
    }
    Scene_Game::normalizeStack(scene_.draggingItem.item);
    normalizeStored(list_, at);
  }

 private:
  Scene_Game& scene_;
  const Value& record_;
  const Value& list_;
  std::int32_t index_;
  std::int32_t x_, y_;
};

}  // namespace

void Scene_Game::renderChestPanel() {
  const Value chest = world->objects.get(currentInventory.id);
  if (!chest.isMap()) return;
  const double W = Main::screenWidth;
  const double left = (W - 330) * 0.5;
  drawUI("chestBG", left, 170);
  drawPanelTitle("CHEST_STORAGE", left, 150);
  if (Inventory::inventorySlotCoords.size() < Inventory::kSlots) Inventory::calcInventorySlotCoords();
  const auto& coords = Inventory::inventorySlotCoords;

  const Value items = SavedRecords::listIn(chest, "items", kChestSlots);
  // Column by column, the bottom row first; the two rows sit where the
  // inventory's two upper rows would be.
  constexpr std::int32_t kRow = kChestSlots / 2;
  for (std::int32_t column = 0; column < kRow; ++column) {
    for (std::int32_t row : {0, kRow}) {
      const std::int32_t idx = column + row;
      const auto& offset = coords[static_cast<std::size_t>(idx + 20)];
      auto x = static_cast<std::int32_t>(std::floor(left + offset.x));
      std::int32_t y = offset.y + 173;
      StoredSlot slot(*this, chest, items, idx, x, y);
      slot.show("chest" + std::to_string(idx));
      slot.handle(true);
    }
  }
}

void Scene_Game::renderCampfirePanel() {
  const double W = Main::screenWidth;
  const double FX = std::floor((W - 103) * 0.5);
  drawUI("campfireBG", FX, 170);
  drawPanelTitle("COOKING", FX, 150);
  const Value campfire = world->objects.get(currentInventory.id);
  if (!campfire.isMap()) return;

  const Value input = SavedRecords::listIn(campfire, "input", kCampfireSlots);
  const Value fuel = SavedRecords::listIn(campfire, "fuel", kCampfireSlots);
  const Value output = SavedRecords::listIn(campfire, "output", kCampfireSlots);
  const Value currentFuel = campfire.get("currentFuel");
  const Value itemTimers = campfire.get("itemTimers");
  const Value fuelTimers = campfire.get("fuelTimers");
  auto columnX = [&](std::int32_t k) { return static_cast<std::int32_t>(std::floor((W - 103) * 0.5 + 4 + 32 * k)); };
  // A bar over a slot: the grey track whole, then `bar` cut to the share of
  // `amount` done, never past the track's ends (an input waiting for a free
  // output slot goes on past its amount).
  auto progressBar = [&](const char* bar, double x, double y, double done, std::optional<double> amount) {
    const auto& grey = Textures::get("itemBarGrey");
    const orvane::Point at(x, y);
    if (grey) copyPixels(*uiEntity, *grey, orvane::Rectangle(0, 0, grey->get_width(), 4), at);
    const auto& filled = Textures::get(bar);
    if (!filled || !amount) return;
    const double share = done / *amount;
    const double width = share > 0 ? std::min(share, 1.0) * filled->get_width() : 0;
    copyPixels(*uiEntity, *filled, orvane::Rectangle(0, 0, width, 4), at);
  };
  auto field = [](const Item& stack, const char* name) -> std::optional<double> {
    const Value value = BlockInfo::get(stack.type).get(name);
    if (!value.isMap()) return std::nullopt;
    return value.get("amount").toNumber(0);
  };

  for (std::int32_t k = 0; k < kCampfireSlots; ++k) {
    const std::int32_t x = columnX(k);
    StoredSlot slot(*this, campfire, input, k, x, 175);
    const Item cooking = slot.show("campfireInput" + std::to_string(k));
    if (cooking.type != "air") {
      progressBar("itemBarGreen", x + 3, 178, readNumber(itemTimers, static_cast<std::size_t>(k)),
                  field(cooking, "smelt"));
    }
    slot.handle(handFits(draggingItem.item, "smelt"), "COOK_SLOT");
  }

  for (std::int32_t k = 0; k < kCampfireSlots; ++k) {
    const std::int32_t x = columnX(k);
    StoredSlot slot(*this, campfire, fuel, k, x, 214);
    const Item waiting = slot.show("campfireFuel" + std::to_string(k));
    const Item burning = readStack(currentFuel, static_cast<std::size_t>(k));
    const double ticksLeft = readNumber(fuelTimers, static_cast<std::size_t>(k));
    if (waiting.type == "air" && burning.type != "air" && ticksLeft > 0) {
      // A pack without this picture shows the missing look; the burning
      // stack stays, or its fire would go out with it.
      if (!Textures::hasTexture(itemTexture(burning)) && reportedDrawFaults.insert("burning:" + burning.type).second) {
        ORVANE_LOG("(campfire current fuel) Bad texture " + burning.type);
      }
      tempMatrix.reset().translate(x + 8, 222);
      renderItem(burning, tempMatrix, *uiEntity, kBurningTint);
    }
    if (ticksLeft > 0) progressBar("itemBarRed", x + 3, 217, ticksLeft, field(burning, "fuel"));
    slot.handle(handFits(draggingItem.item, "fuel"), "FUEL_SLOT");
  }

  // An output takes what a cooking slot takes. A stack there that is not
  // what the fire makes only holds the slot: a finished input waits for one
  // that takes its result.
  for (std::int32_t k = 0; k < kCampfireSlots; ++k) {
    StoredSlot slot(*this, campfire, output, k, columnX(k), 253);
    slot.show("campfireOutput" + std::to_string(k));
    slot.handle(handFits(draggingItem.item, "smelt"));
  }
}

}  // namespace scenes
