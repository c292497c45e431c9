/*
 * Checks the forty empty slots that resetInventory returns and the screen coordinates that
 * calcInventorySlotCoords computes for them.
 */
#include "content/Inventory.h"

#include <gtest/gtest.h>

TEST(Inventory, ResetGivesFortySeparateEmptySlots) {
  auto slots = Inventory::resetInventory();
  ASSERT_EQ(slots.size(), 40u);
  for (const Item& item : slots) {
    EXPECT_EQ(item.type, "air");
    EXPECT_EQ(item.count, 0);
    EXPECT_TRUE(item.data.isNull());
  }
  // Changing slot 3 leaves slot 4 untouched, so each slot is its own Item, not one shared object.
  slots[3].count = 9;
  slots[3].data = orvane::Value::map();
  EXPECT_EQ(slots[4].count, 0);
  EXPECT_TRUE(slots[4].data.isNull());
}

TEST(Inventory, SlotCoordinates) {
  Inventory::inventorySlotCoords.clear();
  // Two calls still give forty entries, so the calculation replaces the list rather than appending
  // to it.
  for (int calls = 1; calls <= 2; ++calls) {
    Inventory::calcInventorySlotCoords();
    ASSERT_EQ(Inventory::inventorySlotCoords.size(), 40u) << calls;
  }
  // One y per row of ten; slot 39 lies in row 3 at y -1 and column 9 at x 5 + 32*9 = 293.
  const int rowY[] = {97, 63, 31, -1};
  for (int slot = 0; slot < 40; ++slot) {
    EXPECT_EQ(Inventory::inventorySlotCoords[slot].x, 5 + 32 * (slot % 10)) << slot;
    EXPECT_EQ(Inventory::inventorySlotCoords[slot].y, rowY[slot / 10]) << slot;
  }
  struct Case {
    int slot, x, y;
  } corners[] = {{0, 5, 97}, {9, 293, 97}, {10, 5, 63}, {39, 293, -1}};
  for (const auto& c : corners) {
    EXPECT_EQ(Inventory::inventorySlotCoords[c.slot].x, c.x);
    EXPECT_EQ(Inventory::inventorySlotCoords[c.slot].y, c.y);
  }
}
