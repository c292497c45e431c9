#pragma once

// Everything a world holds of its chunks that hold anything (cells with their
// data, lights, update cells, entity lists), its entity and timer maps, the
// inventory and the clock, as one value: two worlds that compare equal here
// play the same.

#include <map>
#include <set>
#include <string>
#include <utility>

#include "content/Item.h"
#include "orvane/Value.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace fixture {

inline orvane::Value worldSnapshot(const World& world) {
  using orvane::Value;
  std::map<std::pair<int, int>, Value> chunks;
  for (const auto& [key, chunk] : world.worldChunks) {
    Value cells = Value::array();
    bool any = false;
    for (int x = 0; x < 8; ++x) {
      for (int y = 0; y < 8; ++y) {
        const BlockData* cell = static_cast<const WorldChunk&>(*chunk).getBlock(x, y);
        if (!cell || (cell->fg.isAir() && cell->bg.isAir() && cell->dataFG.isNull() && cell->dataBG.isNull())) {
          cells.push(Value());
          continue;
        }
        any = true;
        cells.push(Value::array({cell->fg.name(), cell->bg.name(), cell->dataFG, cell->dataBG}));
      }
    }
    Value lights = Value::map();
    if (chunk->lights) {
      for (const auto& [k, light] : *chunk->lights) lights.set(k, light.serialize());
    }
    // A set: the file keeps no order of them, and a chunk read lists them
    // in the order of its cells.
    std::set<std::string> updateCells;
    for (const auto& u : chunk->updateBlocks) updateCells.insert(WorldChunk::cellKey(u.x, u.y));
    Value updates = Value::array();
    for (const std::string& cell : updateCells) updates.push(cell);
    Value entities = Value::array();
    if (chunk->entities) {
      for (const auto& [k, ref] : *chunk->entities) entities.push(ref.type + " " + k);
    }
    if (!any && lights.asMap().empty() && entities.size() == 0) continue;
    chunks[{chunk->chunkX, chunk->chunkY}] =
        Value::map({{"cells", cells}, {"lights", lights}, {"updates", updates}, {"entities", entities}});
  }
  Value all = Value::map();
  for (const auto& [at, chunk] : chunks) all.set(std::to_string(at.first) + "," + std::to_string(at.second), chunk);
  Value inventory = Value::array();
  for (const Item& item : world.inventory) inventory.push(item.serialize());
  return Value::map({{"chunks", all},
                     {"drops", world.drops.clone()},
                     {"objects", world.objects.clone()},
                     {"timers", world.timers.clone()},
                     {"mobs", world.mobs.clone()},
                     {"inventory", inventory},
                     {"gameTime", world.gameTime}});
}

}  // namespace fixture
