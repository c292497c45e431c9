// Worlds whose files hold far more than play makes (an edit's 50,000 drops
// in one spot, or 50,000 stacks in the inventory) open whole, and save and
// open again whole: every item is still in the world, once.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "content/Inventory.h"
#include "content/Item.h"
#include "src/world/WorldFixture.h"

using orvane::Value;

namespace {

constexpr int kMany = 50000;
constexpr double kSpotX = 75.5;
constexpr double kSpotY = 300;

// What the world holds: items by kind, in the inventory and in drops.
struct Holdings {
  std::map<std::string, std::int64_t> items;
  std::size_t drops = 0;
  // Drops no chunk lists, or that their region does not hold.
  std::size_t unlisted = 0;
  bool operator==(const Holdings&) const = default;
};

class WorldLongListsTest : public WorldTestBase {
 protected:
  void SetUp() override {
    WorldTestBase::SetUp();
    world->mobs.get("char").set("x", kSpotX);
    world->mobs.get("char").set("y", kSpotY);
  }

  Holdings holdings() {
    Holdings held;
    for (const Item& stack : world->inventory) {
      if (stack.type != "air") held.items[stack.type] += stack.count;
    }
    for (const auto& [id, drop] : world->drops.asMap()) {
      ++held.drops;
      held.items[drop.get("type").asString()] += drop.get("count").toInt();
      const Value last = drop.get("lastInChunk");
      const WorldChunk* chunk = world->findChunk(last.get("x").toInt(), last.get("y").toInt());
      const bool listed = chunk && chunk->entities && chunk->entities->has(id) && chunk->region->drops.has(id);
      if (!listed) ++held.unlisted;
    }
    return held;
  }

  // Saved as save and quit saves, and opened from the world list: the
  // region of the spot with it. Unsaved, the files are read as they stand.
  void saveAndOpen(bool save = true) {
    if (save) {
      ASSERT_FALSE(world->saveAll());
      // Every region left memory, and its drops with it.
      EXPECT_EQ(world->drops.size(), 0u);
    }
    world->close();
    world.reset();
    World::fromSave("test", [&](std::shared_ptr<World> w) { world = w; }, [] {});
    ASSERT_TRUE(world);
    world->getRegion(kSpotX);
  }
};

}  // namespace

TEST_F(WorldLongListsTest, AHeapOfDropsOpensWholeAndSavesWhole) {
  const char* kinds[] = {"dirt", "stone", "coal"};
  Holdings made;
  for (int i = 0; i < kMany; ++i) {
    const std::int32_t count = 1 + i % 5;
    world->addDropEntity(kinds[i % 3], count, kSpotX + (i % 7) * 0.1, kSpotY, 0, 0, 0.5, "heap" + std::to_string(i));
    made.items[kinds[i % 3]] += count;
  }
  made.drops = kMany;
  ASSERT_EQ(holdings(), made);

  saveAndOpen();
  EXPECT_EQ(holdings(), made);
  saveAndOpen();
  EXPECT_EQ(holdings(), made);
}

TEST_F(WorldLongListsTest, AnInventoryOfFiftyThousandStacksOpensWholeAsDropsBesideThePlayer) {
  const std::int32_t full = Item::stackSize("stone");
  ASSERT_FALSE(world->saveAll());
  Value stacks = Value::array();
  for (int i = 0; i < kMany; ++i) stacks.push(Item("stone", full).serialize());
  world->saveFile->data.set("inventory", stacks);
  world->saveFile->save();

  Holdings made;
  made.items["stone"] = std::int64_t{kMany} * full;
  // The 40 slots hold their stacks; the rest lie beside the player.
  made.drops = kMany - Inventory::kSlots;
  saveAndOpen(false);
  EXPECT_EQ(holdings(), made);
  for (const auto& [id, drop] : world->drops.asMap()) {
    ASSERT_EQ(drop.get("x").toNumber(), kSpotX) << id;
    ASSERT_EQ(drop.get("y").toNumber(), kSpotY) << id;
  }
  // The data file now holds the 40 slots, and the drops their region.
  saveAndOpen();
  EXPECT_EQ(world->saveFile->data.get("inventory").size(), static_cast<std::size_t>(Inventory::kSlots));
  EXPECT_EQ(holdings(), made);
}
