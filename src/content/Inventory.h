#pragma once

#include <cstdint>
#include <vector>

#include "content/Item.h"

// The shape of the player's inventory: 40 slots, slots 0 to 9 the hotbar, and
// where each slot's box sits on the inventory panel.
class Inventory {
 public:
  static constexpr int kSlots = 40;
  static constexpr int kHotbarSlots = 10;
  // A chest's panel shows 20 slots; a campfire has three of each list.
  static constexpr int kChestSlots = 20;
  static constexpr int kCampfireSlots = 3;

  struct SlotCoord {
    std::int32_t x;
    std::int32_t y;
  };

  // Slot positions in slot order, relative to the panel, in interface pixels;
  // empty until the first `calcInventorySlotCoords`.
  static std::vector<SlotCoord> inventorySlotCoords;

  static Item emptyItem();
  static std::vector<Item> resetInventory();
  static void calcInventorySlotCoords();
};
