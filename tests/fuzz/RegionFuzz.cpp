// A region file is outside input: it can be torn, edited or shared. The
// input is written as region 0 of a world and the world loads that region as
// the game does, chunks and entities included. Loading must never crash,
// what was loaded must save and load again to the same region, and the
// loaded chunks must light as the first drawing lights them, in bounded time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzChunks.h"
#include "content/BlockInfo.h"
#include "lighting/Lighting.h"
#include "orvane/LocalStorage.h"
#include "orvane/Serializer.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Serializer;
using orvane::Value;

namespace {

const char* const kWorld = "fuzz";

fuzz::Storage& storage() {
  static fuzz::Storage folder;
  return folder;
}

std::string facts(const Region& r) {
  std::string text = Serializer::write(Value::array(
      {r.blockRegistry, r.generated, Value::rawDouble(r.genStage), r.biome, r.startHeight, r.biomeSpot}));
  for (const Value* kind : {&r.objects, &r.timers, &r.mobs, &r.drops}) text += Serializer::write(*kind);
  return text;
}

void compareRegions(const World& first, const Region& a, const World& second, const Region& b) {
  if (facts(a) != facts(b)) fuzz::fault("region read back differently:", facts(a).substr(0, 300));
  if (first.worldChunks.size() != second.worldChunks.size()) fuzz::fault("chunk count changed");
  for (const auto& [key, chunk] : first.worldChunks) {
    auto found = second.worldChunks.find(key);
    if (found == second.worldChunks.end()) fuzz::fault("chunk went:", chunk->id);
    fuzz::compareChunks(*chunk, *found->second);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  storage();
  BlockInfo::initBlockData();
  Lighting::init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  storage().place("Stonewick2/saves/" + std::string(kWorld) + "/0", data, size);

  // The regions the seed makes, made once for every input, as the game
  // makes them once for a world.
  static std::shared_ptr<SeedRegions> seedRegions;
  World first;
  first.saveName = kWorld;
  first.seedRegions = seedRegions;
  Region* region = first.getRegion(0);
  seedRegions = first.seedRegions;
  if (!region->storage) fuzz::fault("a region file that is a file could not be opened");
  // A region without "generated" is a new one: the records of its file are
  // read only as generation asks for its chunks, so there is nothing to
  // compare a second load with.
  const bool stored = !region->storage->data.get("generated").isNull();
  // Everything written back, as an unload does.
  region->needsSave = true;
  if (!region->save(true)) fuzz::fault("a loaded region could not be saved");

  World second;
  second.saveName = kWorld;
  second.seedRegions = seedRegions;
  Region* again = second.getRegion(0);
  if (!again->storage || again->storage->lastLoad() != orvane::LocalStorage::LoadResult::Loaded) {
    fuzz::fault("a saved region does not read back");
  }
  if (stored) compareRegions(first, *region, second, *again);

  std::vector<std::shared_ptr<WorldChunk>> loaded;
  for (const auto& [key, chunk] : second.worldChunks) loaded.push_back(chunk);
  for (const auto& chunk : loaded) {
    Lighting::LightMapPixels map{};
    for (const Light& light : Lighting::getNearbyLights(second, *chunk)) {
      Lighting::renderLight(second, *chunk, light, map);
    }
  }
  return 0;
}
