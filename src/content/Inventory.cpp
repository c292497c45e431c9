#include "content/Inventory.h"

#include <algorithm>

std::vector<Inventory::SlotCoord> Inventory::inventorySlotCoords;

Item Inventory::emptyItem() { return Item(); }

std::vector<Item> Inventory::resetInventory() { return std::vector<Item>(kSlots, emptyItem()); }

bool Inventory::holdsNothing(const Item& stack) { return stack.type == "air" || stack.count <= 0; }

std::size_t Inventory::fitLateStacks(std::vector<Item>& slots, std::vector<Item> late) {
  std::size_t none = 0;
  auto empty = slots.begin();
  for (Item& stack : late) {
    empty = std::find_if(empty, slots.end(), holdsNothing);
    if (empty == slots.end()) {
      ++none;
      continue;
    }
    *empty++ = std::move(stack);
  }
  return none;
}

orvane::Value Inventory::containerList(const std::vector<Item>& slots) {
  auto end = slots.end();
  while (end != slots.begin() && holdsNothing(*(end - 1))) --end;
  orvane::Value list = orvane::Value::array();
  for (auto slot = slots.begin(); slot != end; ++slot) {
    list.push(holdsNothing(*slot) ? emptyItem().serialize() : slot->serialize());
  }
  return list;
}

void Inventory::calcInventorySlotCoords() {
  inventorySlotCoords.clear();
  // Rows go up the panel from the hotbar; the hotbar sits two pixels further
  // from the row above it than the other rows are from each other.
  std::int32_t y = 129;
  for (int row = 0; row < 4; ++row) {
    y -= row == 1 ? 34 : 32;
    for (int column = 0; column < 10; ++column) inventorySlotCoords.push_back({5 + 32 * column, y});
  }
}
