// World timers: records asking the game scene to run a rule for one place
// again and again (campfires, growing plants), kept by the region of their
// chunk so that the region file saves them.

#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Value;

bool World::isPlantTimer(std::string_view type) {
  return type == "cotton" || type == "sapling_pine" || type == "sapling_birch" || type == "sapling_orange";
}

void World::addTimer(const std::string& id, const std::string& type, double x, double y, double tickTime,
                     const Value& data) {
  const std::int32_t cx = floorToInt(x * 0.125);
  const std::int32_t cy = floorToInt(y * 0.125);
  Value timer = Value::map({{"type", type},
                            {"region", floorToInt(cx * 8.0 / 150)},
                            {"tickTime", tickTime},
                            {"x", x},
                            {"y", y}});
  if (data.isMap()) {
    for (const auto& [key, value] : data.asMap()) timer.set(key, value);
  }
  timers.set(id, timer);
  Region* region = getRegion(cx * 8.0);
  WorldChunk* chunk = createChunk(cx, cy);
  if (!region) return;
  if (!region->timers.isMap()) region->timers = Value::map();
  region->timers.set(id, timer);
  region->needsSave = true;
  appendSavingChunk(chunk);
}

void World::removeTimer(const std::string& id, std::int32_t regionX) {
  getRegion(regionX * 150.0);
  Value timer = timers.get(id);
  if (timer.isNull()) return;
  const std::int32_t cx = floorToInt(timer.get("x").toNumber(0) * 0.125);
  const std::int32_t cy = floorToInt(timer.get("y").toNumber(0) * 0.125);
  auto* held = loadedRegions.find(regionX);
  Region* region = held ? held->get() : nullptr;
  if (region && region->timers.isMap()) region->timers.remove(id);
  timers.remove(id);
  if (region) region->needsSave = true;
  appendSavingChunk(createChunk(cx, cy));
}

bool World::timerWaits(const std::string& id) const {
  for (const auto& [rx, region] : loadedRegions) {
    // Touched meanwhile, the region is in use again.
    if (region->leaving && region->unloadTimeout <= 0 && region->timers.isMap() && region->timers.has(id)) return true;
  }
  return false;
}
