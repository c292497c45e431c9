#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/BlockDefinition.h"
#include "content/BlockId.h"
#include "content/Item.h"
#include "orvane/Value.h"

// The table of every kind of block and item, keyed by block id; tools, ingots
// and buckets are kinds here too. It is built in code and rebuilt whenever a
// language loads, because each record carries its display name.
//
// Beside the records it keeps, per interned id, a word of the flags that the
// block grid, lighting, drawing and physics test for nearly every cell, and a
// bitset per block group, so those tests index arrays instead of hashing text.
class BlockInfo {
 public:
  // Flags of a kind. "Equal to true" unless marked as a presence test.
  enum Flag : std::uint32_t {
    Known = 1u << 0,            // the table holds a record for the id
    Solid = 1u << 1,            // `solid`
    Transparent = 1u << 2,      // `isTransparent`
    Liquid = 1u << 3,           // `liquid`
    AffectsLighting = 1u << 4,  // `affectsLighting`
    HasBlockBorder = 1u << 5,   // `hasBlockBorder`
    Replace = 1u << 6,          // `replace`
    ReplaceSet = 1u << 7,       // `replace` present
    LiquidReplace = 1u << 8,    // `liquidReplace`
    Mineable = 1u << 9,         // `mineable`
    MineableSet = 1u << 10,     // `mineable` present
    Placeable = 1u << 11,       // `placeable`
    PlaceableSet = 1u << 12,    // `placeable` present
    PlaceableBG = 1u << 13,     // `placeableBG`
    PlaceSpecial = 1u << 14,    // `placeSpecial`
    TreeTrunk = 1u << 15,       // `isTreeTrunk`
    Tool = 1u << 16,            // `tool`
    UniqueUpdate = 1u << 17,    // `uniqueUpdate` present
    Climb = 1u << 18,           // `climb` present
    Slippery = 1u << 19,        // `slippery` present
    Hurt = 1u << 20,            // `hurt` present
  };

  // The table: block id to record, in build order, the empty id sharing the
  // air record.
  static orvane::Value blockData;
  // Given for any id the table does not hold; every field absent. Shared:
  // callers only read it.
  static const BlockDefinition emptyBlockInfoData;
  // Group name to a map of block id to true.
  static orvane::Value blockGroups;
  // The items of the creative inventory screen, sorted by display name.
  static std::vector<Item> creativeInventory;

  static void initBlockData();
  static const BlockDefinition& get(std::string_view id);
  static const BlockDefinition& get(BlockId id) noexcept;

  static bool inBlockGroup(std::string_view group, std::string_view id);
  static bool inBlockGroup(std::string_view group, BlockId id);
  static void setBlockGroup(std::string_view group, std::string_view id);
  static void redesignateBlockGroups();
  static std::int32_t sortCreativeInventory(const Item& a, const Item& b);

  // The flag word of a kind; 0 for an id without a record.
  static std::uint32_t flags(BlockId id) noexcept {
    return id.handle() < flagTable_.size() ? flagTable_[id.handle()] : 0u;
  }
  static bool has(BlockId id, std::uint32_t flag) noexcept { return (flags(id) & flag) != 0; }

  // A stable number for a group name, for asking membership by integer in hot
  // loops; it stays valid across rebuilds (a group no kind names is empty).
  static int groupIndex(std::string_view group);
  static bool inBlockGroup(int group, BlockId id) noexcept {
    if (group < 0 || static_cast<std::size_t>(group) >= groupBits_.size()) return false;
    const auto& bits = groupBits_[static_cast<std::size_t>(group)];
    std::size_t h = id.handle();
    return (h >> 6) < bits.size() && ((bits[h >> 6] >> (h & 63)) & 1u) != 0;
  }

 private:
  static void index();

  static std::vector<BlockDefinition> records_;
  static std::vector<std::uint32_t> flagTable_;
  static std::vector<std::string> groupNames_;
  static std::vector<std::vector<std::uint64_t>> groupBits_;
};
