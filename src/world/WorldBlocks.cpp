// Block access: the two layers of cells, their data maps, and every side
// effect a block change has on drawing, saving, lights, update cells, growth
// timers and drops.

#include <charconv>
#include <cmath>

#include "content/BlockInfo.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Value;

namespace {

// The block kinds this file handles on their own, each looked up once when the table is built. The
// table is made on the first call to ids() and then shared by every later call.
struct Ids {
  BlockId lava{"lava"};
  BlockId flowerBulb{"flower_bulb"};
  BlockId torch{"torch"};
  BlockId saplingPine{"sapling_pine"};
  BlockId saplingBirch{"sapling_birch"};
  BlockId saplingOrange{"sapling_orange"};
  BlockId cotton{"cotton"};
  BlockId dirt{"dirt"};
  BlockId dirtGrass{"dirt_grass"};
  BlockId dirtGravel{"dirt_gravel"};
  BlockId wool{"wool"};
};

const Ids& ids() {
  static const Ids table;
  return table;
}

// Soil is dirt, dirt_grass or dirt_gravel. Saplings and cotton need soil at y - 1 to be placed,
// and a flower bulb needs it there to give light.
bool isSoil(BlockId id) { return id == ids().dirt || id == ids().dirtGrass || id == ids().dirtGravel; }

bool isSolid(BlockId id) { return BlockInfo::has(id, BlockInfo::Solid); }

// A number as the shortest text that reads back the same; whole numbers
// without a decimal point (12x205).
std::string numberText(double v) {
  // std::to_chars on a double with no format writes the shortest text that reads back to the same
  // value. For example, 12.0 gives "12" and 0.5 gives "0.5".
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// The origin is floored so that a light matches its cell. For example, (3.7, 9.2) becomes (3, 9).
Light::Origin blockOrigin(BlockId id, double x, double y) {
  return Light::Origin{"block", std::floor(x), std::floor(y), id.name()};
}

}  // namespace

// Unloads the chunk that holds the cell, plus each neighbouring chunk the cell borders. For
// example, in chunk cx = 1, x = 15 gives floor(16 * 0.125) = 2, so the right-hand chunk is
// unloaded too. x = 12 gives floor(1.625) = 1, so no neighbour is touched. Only cells at local 0
// or 7 reach a neighbour.
void World::redrawAround(double x, double y, WorldChunk* chunk, bool resetGraphics) {
  const std::int32_t cx = chunk->chunkX;
  const std::int32_t cy = chunk->chunkY;
  unloadChunk(cx, cy, resetGraphics);
  if (floorToInt((x + 1) * 0.125) != cx) unloadChunk(cx + 1, cy, resetGraphics);
  if (floorToInt((x - 1) * 0.125) != cx) unloadChunk(cx - 1, cy, resetGraphics);
  if (floorToInt((y + 1) * 0.125) != cy) unloadChunk(cx, cy + 1, resetGraphics);
  if (floorToInt((y - 1) * 0.125) != cy) unloadChunk(cx, cy - 1, resetGraphics);
}

BlockId World::getFG(double x, double y) {
  WorldChunk* chunk = createChunk(floorToInt(x * 0.125), floorToInt(y * 0.125));
  if (!chunk) return BlockId::air();
  // The cast picks the const getBlock, so reading never makes a cell. A missing chunk or cell
  // reads as air.
  const BlockData* cell = static_cast<const WorldChunk*>(chunk)->getBlock(localOf(x), localOf(y));
  return cell ? cell->fg : BlockId::air();
}

BlockId World::getBG(double x, double y) {
  WorldChunk* chunk = createChunk(floorToInt(x * 0.125), floorToInt(y * 0.125));
  if (!chunk) return BlockId::air();
  const BlockData* cell = static_cast<const WorldChunk*>(chunk)->getBlock(localOf(x), localOf(y));
  return cell ? cell->bg : BlockId::air();
}

Value World::getDataFG(std::int32_t x, std::int32_t y, std::string_view key) {
  WorldChunk* chunk = createChunk(floorToInt(x * 0.125), floorToInt(y * 0.125));
  // Uses x & 7 as the local coordinate, which also works for negative x. For example, x = -3 is in
  // chunk floor(-0.375) = -1 at local 5.
  const BlockData* cell = chunk ? static_cast<const WorldChunk*>(chunk)->getBlock(x & 7, y & 7) : nullptr;
  return cell && cell->dataFG.isMap() ? cell->dataFG.get(key) : Value();
}

Value World::getDataBG(std::int32_t x, std::int32_t y, std::string_view key) {
  WorldChunk* chunk = createChunk(floorToInt(x * 0.125), floorToInt(y * 0.125));
  const BlockData* cell = chunk ? static_cast<const WorldChunk*>(chunk)->getBlock(x & 7, y & 7) : nullptr;
  return cell && cell->dataBG.isMap() ? cell->dataBG.get(key) : Value();
}

// Every write raises cellWrites. cachedRecordCells compares against this count, so any write
// invalidates the cached cell record. The region's blockWrites count rises as well.
void World::countWrite(WorldChunk* chunk) {
  ++chunk->cellWrites;
  if (chunk->region) ++chunk->region->blockWrites;
}

bool World::setFG(double x, double y, BlockId id, bool refresh) {
  // The !(y >= 0) form also rejects a NaN y.
  if (!(y >= 0) || !std::isfinite(x)) return false;
  const std::int32_t lx = localOf(x);
  const std::int32_t ly = localOf(y);
  WorldChunk* chunk = createChunk(floorToInt(x * 0.125), floorToInt(y * 0.125));
  if (!chunk) return false;
  // Placement is refused while any entity overlaps the 1 by 1 cell.
  if (entityCollision(orvane::Rectangle(std::floor(x), std::floor(y), 1, 1))) return false;
  appendSavingChunk(chunk);
  countWrite(chunk);
  // With create, the cell is made if missing, so cell is never null here.
  BlockData* cell = chunk->getBlock(lx, ly, true);

  // The kind's own placement rule is asked before the old block is taken
  // away, so that a refused torch or sapling leaves the cell as it was.
  const Ids& k = ids();
  // A torch with no solid block at y - 1 must lean on a solid block beside it. The left side is
  // tried before the right; with neither, placement is refused. The chosen side is stored as
  // "orientation" further down.
  const char* torchSide = nullptr;
  if (id == k.torch && !isSolid(getFG(x, y - 1))) {
    if (isSolid(getFG(x - 1, y))) {
      torchSide = "left";
    } else if (isSolid(getFG(x + 1, y))) {
      torchSide = "right";
    } else {
      return false;
    }
  }
  // The three saplings and cotton grow, and they can only be placed on soil.
  const bool grows = id == k.saplingPine || id == k.saplingBirch || id == k.saplingOrange || id == k.cotton;
  if (grows && !isSoil(getFG(x, y - 1))) return false;

  // The old block is mined with no drop and no redraw, because the redraw happens once at the end.
  // Mining also drops its light and its update cell, and it resets the cell's data. The torch
  // orientation stored below is therefore not wiped.
  if (!cell->fg.isAir()) mineFG(x, y, false, false);

  if (id == k.lava) {
    // Lights are keyed by the floored cell. mineFG later removes them by the same cell key.
    setLight(floorToInt(x), floorToInt(y), "radial", 3, 0x991100, blockOrigin(id, x, y));
  } else if (id == k.flowerBulb) {
    // A flower bulb lights up only when placed on soil.
    if (isSoil(getFG(x, y - 1))) setLight(floorToInt(x), floorToInt(y), "radial", 6, 0x99FFFF, blockOrigin(id, x, y));
  } else if (id == k.torch) {
    // Stored with refresh off, because this call redraws once at the end.
    if (torchSide) setDataFG(x, y, "orientation", torchSide, false);
    setLight(floorToInt(x), floorToInt(y), "radial", Light::kTorchSize, 0xFFBB77, blockOrigin(id, x, y));
  } else if (grows) {
    // The timer key is the two coordinates joined by "x". For example, (12, 205) gives "12x205".
    addTimer(numberText(x) + "x" + numberText(y), id.name(), x, y, 5,
             Value::map({{"chance", 200}, {"blockX", x}, {"blockY", y}}));
  }

  // set leaves a cell that is already listed in its place. A kind without UniqueUpdate drops out
  // of the list.
  if (BlockInfo::has(id, BlockInfo::UniqueUpdate)) {
    chunk->updateBlocks.set(lx, ly);
  } else {
    chunk->updateBlocks.remove(lx, ly);
  }
  // The kind is written only after the side effects, because mineFG above had to see the old kind.
  cell->fg = id;

  if (refresh) {
    bool solid = isSolid(id);
    // Graphics are reset only for a solid block. The light map is rebuilt for a solid block or for
    // a kind flagged AffectsLighting. The watcher's true marks the foreground layer.
    redrawAround(x, y, chunk, solid);
    if (solid || BlockInfo::has(id, BlockInfo::AffectsLighting)) relight(chunk);
    if (cellWatcher) cellWatcher(floorToInt(x), floorToInt(y), true, id);
  }
  return true;
}

// Unlike setFG, this has no entity check, no placement rule and no mining of the old background. A
// refresh always resets graphics and relights.
bool World::setBG(double x, double y, BlockId id, bool refresh) {
  if (!(y >= 0) || !std::isfinite(x)) return false;
  WorldChunk* chunk = createChunk(floorToInt(x * 0.125), floorToInt(y * 0.125));
  if (!chunk) return false;
  appendSavingChunk(chunk);
  countWrite(chunk);
  chunk->getBlock(localOf(x), localOf(y), true)->bg = id;
  if (refresh) {
    redrawAround(x, y, chunk, true);
    relight(chunk);
    if (cellWatcher) cellWatcher(floorToInt(x), floorToInt(y), false, id);
  }
  return true;
}

namespace {

// Stores value under key in the data map of one layer of the cell (made when
// the cell has none); false when the map already held an equal value.
bool storeData(Value& map, const std::string& key, const Value& value) {
  // Writing an equal value returns false, so callers skip the redraw. For example, setting
  // "orientation" to "left" twice redraws only once.
  if (!map.isMap()) map = Value::map();
  if (map.get(key) == value) return false;
  map.set(key, value);
  return true;
}

}  // namespace

bool World::setDataFG(double x, double y, const std::string& key, const Value& value, bool refresh, bool relit) {
  WorldChunk* chunk = createChunk(floorToInt(x * 0.125), floorToInt(y * 0.125));
  if (!chunk) return false;
  appendSavingChunk(chunk);
  countWrite(chunk);
  // No create here: a cell that does not exist gives false, but the chunk is already queued for
  // saving and counted.
  BlockData* cell = chunk->getBlock(localOf(x), localOf(y));
  if (!cell) return false;
  // An unchanged value still counts as success.
  if (!storeData(cell->dataFG, key, value)) return true;
  if (refresh) {
    // relit chooses both the graphics reset and the light rebuild.
    redrawAround(x, y, chunk, relit);
    if (relit) relight(chunk);
  }
  return true;
}

bool World::setDataBG(double x, double y, const std::string& key, const Value& value, bool refresh, bool relit) {
  WorldChunk* chunk = createChunk(floorToInt(x * 0.125), floorToInt(y * 0.125));
  if (!chunk) return false;
  appendSavingChunk(chunk);
  countWrite(chunk);
  BlockData* cell = chunk->getBlock(localOf(x), localOf(y));
  if (!cell) return false;
  if (!storeData(cell->dataBG, key, value)) return true;
  if (refresh) {
    redrawAround(x, y, chunk, relit);
    if (relit) relight(chunk);
  }
  return true;
}

// Returns true even when there is no chunk or no cell to mine.
bool World::mineFG(double x, double y, bool dropItem, bool refresh) {
  const std::int32_t lx = localOf(x);
  const std::int32_t ly = localOf(y);
  WorldChunk* chunk = createChunk(floorToInt(x * 0.125), floorToInt(y * 0.125));
  if (!chunk) return true;
  appendSavingChunk(chunk);
  countWrite(chunk);
  BlockData* cell = chunk->getBlock(lx, ly);
  if (!cell) return true;
  const BlockId old = cell->fg;
  if (refresh) {
    // Solidity is read from the old kind before the cell is cleared.
    bool solid = isSolid(old);
    redrawAround(x, y, chunk, solid);
    if (solid) relight(chunk);
  }
  const Ids& k = ids();
  const std::string& key = WorldChunk::cellKey(lx, ly);
  Value dropData;
  // Light-giving kinds lose their light, keyed by cellKey, and the chunk is relit even when
  // refresh is off. Wool keeps its "type" for the drop.
  if (old == k.lava || old == k.torch || old == k.flowerBulb) {
    if (chunk->lights) chunk->lights->remove(key);
    relight(chunk);
  } else if (old == k.wool && cell->dataFG.isMap()) {
    dropData = Value::map({{"type", cell->dataFG.get("type")}});
  }
  chunk->updateBlocks.remove(lx, ly);
  // The drop is made before resetFG, so it still receives the cell's foreground data map.
  if (dropItem) addDrop(true, old.name(), x, y, 1, dropData, cell->dataFG);
  cell->resetFG();
  // After resetFG, the watcher is told the cell's new foreground.
  if (refresh && cellWatcher) cellWatcher(floorToInt(x), floorToInt(y), true, cell->fg);
  return true;
}

bool World::mineBG(double x, double y, bool dropItem, bool refresh) {
  WorldChunk* chunk = createChunk(floorToInt(x * 0.125), floorToInt(y * 0.125));
  if (!chunk) return true;
  appendSavingChunk(chunk);
  countWrite(chunk);
  BlockData* cell = chunk->getBlock(localOf(x), localOf(y));
  if (!cell) return true;
  if (refresh) {
    redrawAround(x, y, chunk, true);
    relight(chunk);
  }
  Value dropData;
  // As with the foreground, wool drops carry its "type". There is no light to remove on this
  // layer.
  if (cell->bg == ids().wool && cell->dataBG.isMap()) dropData = Value::map({{"type", cell->dataBG.get("type")}});
  if (dropItem) addDrop(true, cell->bg.name(), x, y, 1, dropData, cell->dataBG);
  cell->resetBG();
  if (refresh && cellWatcher) cellWatcher(floorToInt(x), floorToInt(y), false, cell->bg);
  return true;
}

std::optional<std::int32_t> World::getFGHeight(std::int32_t x) {
  // Scans down from kHighestRow to row 1; row 0 is never read. Returns the row above the highest
  // non-air cell, so a top block at y = 40 gives 41. A column with no block gives nullopt.
  for (std::int32_t y = kHighestRow; y >= 1; --y) {
    if (!getFG(x, y).isAir()) return y + 1;
  }
  return std::nullopt;
}

std::optional<std::int32_t> World::getBGHeight(std::int32_t x) {
  for (std::int32_t y = kHighestRow; y >= 1; --y) {
    if (!getBG(x, y).isAir()) return y + 1;
  }
  return std::nullopt;
}

std::optional<std::int32_t> World::getFGHeight2(std::int32_t x) {
  for (std::int32_t y = kHighestRow; y >= 1; --y) {
    // Same as getFGHeight, but counts only solid blocks.
    if (isSolid(getFG(x, y))) return y + 1;
  }
  return std::nullopt;
}

bool World::blockNextToFG(std::int32_t x, std::int32_t y, bool solid) {
  // Looks at the four side neighbours. With solid, a neighbour counts only if it is solid;
  // otherwise any non-air neighbour counts. getFG can make chunks as it reads.
  const double around[4][2] = {{x + 1.0, y * 1.0}, {x - 1.0, y * 1.0}, {x * 1.0, y + 1.0}, {x * 1.0, y - 1.0}};
  for (const auto& p : around) {
    BlockId id = getFG(p[0], p[1]);
    if (solid ? isSolid(id) : !id.isAir()) return true;
  }
  return false;
}

bool World::blockNextToBG(std::int32_t x, std::int32_t y, bool solid) {
  const double around[4][2] = {{x + 1.0, y * 1.0}, {x - 1.0, y * 1.0}, {x * 1.0, y + 1.0}, {x * 1.0, y - 1.0}};
  for (const auto& p : around) {
    BlockId id = getBG(p[0], p[1]);
    if (solid ? isSolid(id) : !id.isAir()) return true;
  }
  return false;
}

void World::clearColumns(std::int32_t first, std::int32_t last) {
  // Columns first to last inclusive. Any x in [first, last + 1) counts, so an entity at 17.6 is
  // inside when last = 17. For example, first = 10 and last = 17 visit chunks 1 and 2; in chunk 1,
  // only lx 2 to 7 are cleared.
  const auto within = [first, last](double x) { return x >= first && x < last + 1.0; };
  for (std::int32_t cx = floorToInt(first * 0.125); cx <= floorToInt(last * 0.125); ++cx) {
    Region* region = getRegion(cx * 8.0, true);
    if (!region) continue;
    const auto column = region->worldChunks.find(cx);
    if (column == region->worldChunks.end()) continue;
    for (const auto& [cy, chunk] : column->second) {
      bool changed = false;
      for (std::int32_t lx = 0; lx < 8; ++lx) {
        if (!within(cx * 8.0 + lx)) continue;
        for (std::int32_t ly = 0; ly < 8; ++ly) {
          // Uses the same bit as WorldChunk::getBlock: x * 8 + y.
          const std::uint64_t bit = std::uint64_t{1} << (lx * 8 + ly);
          if (chunk->blocks && (chunk->blocks->present & bit)) {
            chunk->blocks->present &= ~bit;
            chunk->blocks->cells[static_cast<std::size_t>(lx * 8 + ly)] = BlockData();
            changed = true;
          }
          if (chunk->lights && chunk->lights->remove(WorldChunk::cellKey(lx, ly))) changed = true;
          if (chunk->updateBlocks.remove(lx, ly)) changed = true;
        }
      }
      if (chunk->entities) {
        for (const std::string& key : chunk->entities->keys()) {
          const EntityRef ref = *chunk->entities->find(key);
          Value all = entityObject(ref.type);
          // An entity with no "x" defaults to first - 1, which is outside, so it is kept.
          if (!within(all.get(ref.id).get("x").toNumber(first - 1.0))) continue;
          chunk->entities->remove(key);
          // The entity is taken out of the chunk list, the region's object map and the world's
          // object map.
          if (Value mine = region->entityObject(ref.type); mine.isMap()) mine.remove(ref.id);
          all.remove(ref.id);
          // A campfire's timer shares its object's id.
          if (ref.type == "object" && timers.has(ref.id)) removeTimer(ref.id, region->x);
          changed = true;
        }
      }
      // Only a changed chunk is counted, marked for saving, queued for saving and unloaded.
      // objectStamp_ is bumped once per changed chunk.
      if (!changed) continue;
      countWrite(chunk.get());
      region->needsSave = true;
      appendSavingChunk(chunk.get());
      unloadChunk(cx, cy);
      ++objectStamp_;
    }
  }
  // A growing plant's timer carries its cell.
  for (const std::string& id : timers.asMap().keys()) {
    const Value timer = timers.get(id);
    // A timer with no "x" is kept. One with no "region" is removed from region 0.
    if (within(timer.get("x").toNumber(first - 1.0))) removeTimer(id, timer.get("region").toInt(0));
  }
}
