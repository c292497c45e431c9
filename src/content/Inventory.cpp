#include "content/Inventory.h"

std::vector<Inventory::SlotCoord> Inventory::inventorySlotCoords;

Item Inventory::emptyItem() { return Item(); }

std::vector<Item> Inventory::resetInventory() { return std::vector<Item>(kSlots, emptyItem()); }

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
