#pragma once

#include <cstddef>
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
  // Whether a slot holding the stack is empty: air, or none of a kind.
  static bool holdsNothing(const Item& stack);
  // Each of the late stacks (those past a list's last slot) into the first
  // empty slot of slots after the one before it, in order, as the generator
  // fills a chest and as a save is read; answers how many found none.
  static std::size_t fitLateStacks(std::vector<Item>& slots, std::vector<Item> late);
  // A container's list as the game keeps it: the stored stack of each slot,
  // an empty one for a slot that holds nothing, up to its last stack.
  static orvane::Value containerList(const std::vector<Item>& slots);
  static void calcInventorySlotCoords();
};
