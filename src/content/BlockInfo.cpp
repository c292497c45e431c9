/*
 * Builds the block kind table and the arrays that hot paths read. initBlockData fills blockData
 * from BlockKinds::build, then redesignateBlockGroups re-indexes it. index() copies each record
 * into records_, and its flag word into flagTable_, at the id's handle; group bitsets and the
 * creative inventory are then rebuilt from those records. get, flags and inBlockGroup read only
 * these arrays, so an id interned after the last index reads as the empty record, flags 0 and no
 * groups.
 */
#include "content/BlockInfo.h"

#include <algorithm>

#include "content/BlockKinds.h"

using orvane::Value;

Value BlockInfo::blockData = Value::map();
const BlockDefinition BlockInfo::emptyBlockInfoData;
Value BlockInfo::blockGroups = Value::map();
std::vector<Item> BlockInfo::creativeInventory;

std::vector<BlockDefinition> BlockInfo::records_;
std::vector<std::uint32_t> BlockInfo::flagTable_;
std::vector<std::string> BlockInfo::groupNames_;
std::vector<std::vector<std::uint64_t>> BlockInfo::groupBits_;

namespace {

// Known is set for every record, so a kind with no fields still differs from an id without a
// record. Presence flags differ from value flags: flower_bulb has replace set to false, which
// gives ReplaceSet without Replace.
std::uint32_t flagsOf(const BlockDefinition& kind) {
  std::uint32_t f = BlockInfo::Known;
  auto mark = [&](bool on, std::uint32_t flag) {
    if (on) f |= flag;
  };
  mark(kind.isTrue("solid"), BlockInfo::Solid);
  mark(kind.isTrue("isTransparent"), BlockInfo::Transparent);
  // The liquid test of the character's breath takes any non-zero value.
  mark(kind.get("liquid").toBool(), BlockInfo::Liquid);
  mark(kind.isTrue("affectsLighting"), BlockInfo::AffectsLighting);
  mark(kind.isTrue("hasBlockBorder"), BlockInfo::HasBlockBorder);
  mark(kind.isTrue("replace"), BlockInfo::Replace);
  mark(kind.has("replace"), BlockInfo::ReplaceSet);
  mark(kind.isTrue("liquidReplace"), BlockInfo::LiquidReplace);
  mark(kind.isTrue("mineable"), BlockInfo::Mineable);
  mark(kind.has("mineable"), BlockInfo::MineableSet);
  mark(kind.isTrue("placeable"), BlockInfo::Placeable);
  mark(kind.has("placeable"), BlockInfo::PlaceableSet);
  mark(kind.isTrue("placeableBG"), BlockInfo::PlaceableBG);
  mark(kind.isTrue("placeSpecial"), BlockInfo::PlaceSpecial);
  mark(kind.isTrue("isTreeTrunk"), BlockInfo::TreeTrunk);
  mark(kind.isTrue("tool"), BlockInfo::Tool);
  mark(kind.has("uniqueUpdate"), BlockInfo::UniqueUpdate);
  mark(kind.has("climb"), BlockInfo::Climb);
  mark(kind.has("slippery"), BlockInfo::Slippery);
  mark(kind.has("hurt"), BlockInfo::Hurt);
  return f;
}

}  // namespace

void BlockInfo::initBlockData() {
  // Not cleared first: every build stores the same keys, so each build
  // replaces every record and keeps the order of the first.
  Value air;
  // Air is held back so that the "" and "air" entries are set after every other kind, both with
  // the same record.
  for (auto& [id, record] : BlockKinds::build()) {
    if (id == "air") {
      air = record;
      continue;
    }
    blockData.set(id, record);
  }
  blockData.set("", air);
  blockData.set("air", air);
  redesignateBlockGroups();
}

const BlockDefinition& BlockInfo::get(std::string_view id) {
  auto found = BlockId::lookup(id);
  // lookup does not intern, so asking about unknown text leaves the id table unchanged.
  return found ? get(*found) : emptyBlockInfoData;
}

const BlockDefinition& BlockInfo::get(BlockId id) noexcept {
  return id.handle() < records_.size() ? records_[id.handle()] : emptyBlockInfoData;
}

// A linear search. A new name gets the next position and an empty bitset, and names are never
// removed, so a returned index stays valid.
int BlockInfo::groupIndex(std::string_view group) {
  auto found = std::find(groupNames_.begin(), groupNames_.end(), group);
  if (found != groupNames_.end()) return static_cast<int>(found - groupNames_.begin());
  groupNames_.emplace_back(group);
  groupBits_.emplace_back();
  return static_cast<int>(groupNames_.size() - 1);
}

bool BlockInfo::inBlockGroup(std::string_view group, std::string_view id) {
  auto found = BlockId::lookup(id);
  return found && inBlockGroup(group, *found);
}

bool BlockInfo::inBlockGroup(std::string_view group, BlockId id) {
  auto found = std::find(groupNames_.begin(), groupNames_.end(), group);
  return found != groupNames_.end() && inBlockGroup(static_cast<int>(found - groupNames_.begin()), id);
}

void BlockInfo::setBlockGroup(std::string_view group, std::string_view id) {
  Value set = blockGroups.get(group);
  if (!set.isMap()) {
    set = Value::map();
    blockGroups.set(std::string(group), set);
  }
  set.set(std::string(id), true);

  // Each handle h uses word h>>6 and bit h&63. Handle 70 goes to word 1, bit 6, and the bitset
  // grows to 2 words if it is shorter. BlockId(id) interns id if it is new.
  auto& bits = groupBits_[static_cast<std::size_t>(groupIndex(group))];
  std::size_t h = BlockId(id).handle();
  if (bits.size() <= (h >> 6)) bits.resize((h >> 6) + 1, 0);
  bits[h >> 6] |= std::uint64_t{1} << (h & 63);
}

void BlockInfo::index() {
  // Sized to the current handles. The "" key maps to handle 0 like "air", so both entries write
  // slot 0 with the same record.
  records_.assign(BlockId::count(), emptyBlockInfoData);
  flagTable_.assign(BlockId::count(), 0);
  for (const auto& [key, record] : blockData.asMap()) {
    // Interning may grow the id table past the sizes set above.
    std::size_t h = BlockId(key).handle();
    if (h >= records_.size()) {
      records_.resize(h + 1, emptyBlockInfoData);
      flagTable_.resize(h + 1, 0);
    }
    records_[h] = BlockDefinition(record);
    flagTable_[h] = flagsOf(records_[h]);
  }
}

void BlockInfo::redesignateBlockGroups() {
  // Indexing runs first so that get() inside the sort sees the new records. Group names are kept
  // while their bits are cleared, so every groupIndex number stays valid.
  index();
  blockGroups = Value::map();
  for (auto& bits : groupBits_) bits.clear();
  creativeInventory.clear();

  for (const auto& key : blockData.asMap().keys()) {
    const BlockDefinition kind(blockData.get(key));
    if (kind.isTrue("solid")) setBlockGroup("solid", key);
    if (kind.has("climb")) setBlockGroup("climb", key);
    if (kind.has("slippery")) setBlockGroup("slippery", key);
    if (kind.get("groups").isArray()) {
      for (const Value& group : kind.get("groups").asArray()) setBlockGroup(group.asString(), key);
    }
    if (kind.isTrue("inCreativeInventory")) {
      Value types = kind.get("creativeTypes");
      // A kind with a creativeTypes array gives one item per type, each with a map holding that
      // type; wool's list gives 14 items.
      if (types.isArray()) {
        for (const Value& type : types.asArray()) creativeInventory.emplace_back(key, 1, Value::map({{"type", type}}));
      } else {
        creativeInventory.emplace_back(key, 1);
      }
    }
  }

  // stable_sort keeps build order among equal names, so kinds that share a display name stay in
  // the order the table lists them.
  std::stable_sort(creativeInventory.begin(), creativeInventory.end(),
                   [](const Item& a, const Item& b) { return sortCreativeInventory(a, b) < 0; });
}

std::int32_t BlockInfo::sortCreativeInventory(const Item& a, const Item& b) {
  // Plain character-code order: no locale, upper case before lower case.
  int order = get(a.type).name().compare(get(b.type).name());
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
