/*
 * Region and chunk lookup, chunk caching and retirement, and closing of the world. A region is
 * found by floor(x / 150) through a one-entry cache and then loadedRegions, and is created on a
 * miss. A chunk is found through a 256-slot cache keyed by position, then worldChunks, and is
 * filled from its region the first time it is used. Chunks of a region that leaves go to a retired
 * list, are freed a few at a time, and both caches are emptied. objectStamp_ moves whenever a
 * chunk is made or a region or its chunks leave.
 */
#include "world/World.h"
#include "world/WorldCommit.h"

#include <cmath>
#include <limits>

#include "content/Inventory.h"
#include "generation/WorldGenerator.h"
#include "orvane/Helpers.h"
#include "orvane/LocalStorage.h"
#include "orvane/platform/Application.h"
#include "orvane/platform/FileSystem.h"
#include "world/Region.h"
#include "world/WorldChunk.h"

std::shared_ptr<World> World::currentGame;

orvane::Point World::unmadeSpawnSpot() { return orvane::Point(50, 0.5 - WorldGenerator::worldHeight); }

World::World()
    : inventory(Inventory::resetInventory()),
      spawnSpot(unmadeSpawnSpot()),
      commits_(std::make_unique<WorldCommit>(*this)) {
  std::int32_t ms = orvane::Helpers::getTimer();
  // getTimer gives milliseconds and this keeps seconds: 2500 gives 2.5, and a reading of 0 or
  // below gives 0.
  gameStartTimer = ms >= 1 ? ms / 1000.0 : 0;
}

World::~World() { close(); }

BlockId World::stone() {
  // Built once, on the first call, and shared by every later call.
  static const BlockId id("stone");
  return id;
}

// floor(x mod 8) with a non-negative remainder, always in step with the chunk
// floor(x / 8) (the remainder of a tiny negative x would round up to 8).
std::int32_t World::localOf(double v) { return floorToInt(v) & 7; }

Region* World::getRegion(double x, bool dontCreate) {
  // x = -1 gives region -1 and x = 299.9 gives region 1, since floor rounds negatives down.
  std::int32_t rx = floorToInt(x / 150);
  if (lastRegion_ && lastRegionX_ == rx) {
    lastRegion_->boop();
    return lastRegion_;
  }
  if (auto* found = loadedRegions.find(rx)) {
    Region* region = found->get();
    region->boop();
    lastRegion_ = region;
    lastRegionX_ = rx;
    return region;
  }
  if (dontCreate) return nullptr;
  // The region is in loadedRegions before init runs, so a lookup of rx during init finds it rather
  // than creating a second one.
  auto region = std::make_shared<Region>(this, rx);
  loadedRegions.set(rx, region);
  region->init();
  lastRegion_ = region.get();
  lastRegionX_ = rx;
  return region.get();
}

bool World::generatedAt(std::int32_t x) const {
  const auto* found = loadedRegions.find(floorToInt(x / 150.0));
  return found && (*found)->isLoaded && (*found)->generated;
}

void World::readWaitingRegions(double now) {
  // Reading one may bring others into memory.
  for (std::int32_t rx : loadedRegions.keys()) {
    auto* held = loadedRegions.find(rx);
    if (!held || !(*held)->waitsForItsFile()) continue;
    // Holding the pointer keeps the region alive through readAgain even if it leaves the table
    // meanwhile.
    std::shared_ptr<Region> region = *held;
    region->readAgain(now);
  }
}

WorldChunk* World::createChunk(std::int32_t cx, std::int32_t cy) {
  const std::uint64_t key = chunkKey(cx, cy);
  // The slot is (cx * 67 + cy) mod 256, so cx = 1, cy = 2 uses slot 69; positions sharing a slot
  // overwrite each other, and the key check tells them apart.
  ChunkSlot& slot = recentChunks_[(static_cast<std::uint32_t>(cx) * 67u + static_cast<std::uint32_t>(cy)) & 255u];
  Region* region = nullptr;
  WorldChunk* chunk = nullptr;
  if (slot.chunk && slot.key == key) {
    // A chunk in memory belongs to the region in memory where it lies: both
    // leave together, and the slots are cleared then.
    chunk = slot.chunk;
    region = chunk->region;
    region->boop();
    if (!region->isLoaded) return nullptr;
  } else {
    region = getRegion(cx * 8.0);
    if (!region || !region->isLoaded) return nullptr;
    chunk = ensureChunk(cx, cy, region);
    // The slot is only filled when the chunk's owner is the region just looked up, so a hit can
    // take its region from the chunk.
    if (chunk->region == region) slot = {key, chunk};
  }
  if (!chunk->isLoaded) region->loadWorldChunk(*chunk, cx, cy);
  return chunk;
}

WorldChunk* World::ensureChunk(std::int32_t cx, std::int32_t cy, Region* region) {
  auto& slot = worldChunks[chunkKey(cx, cy)];
  if (!slot) {
    slot = WorldChunk::make(cx, cy, region);
    // A new chunk invalidates the cached object-free span (ObjectFreeChunks).
    ++objectStamp_;
  }
  return slot.get();
}

WorldChunk* World::findChunk(std::int32_t cx, std::int32_t cy) const {
  auto found = worldChunks.find(chunkKey(cx, cy));
  return found == worldChunks.end() ? nullptr : found->second.get();
}

void World::unloadChunk(std::int32_t cx, std::int32_t cy, bool resetGraphics) {
  WorldChunk* chunk = findChunk(cx, cy);
  if (!chunk) return;
  if (resetGraphics && chunk->imageDataFG) {
    chunk->clearPools();
    chunk->staleLighting = 0;
  }
  chunk->isRenderable = false;
  loadedChunks.remove(chunk->id);
}

void World::unloadChunksAround(std::int32_t cx, std::int32_t cy, std::int32_t r) {
  // Covers (2r + 1)² chunks: r = 1 unloads 9.
  for (std::int32_t i = -r; i <= r; ++i) {
    for (std::int32_t j = -r; j <= r; ++j) unloadChunk(cx + i, cy + j, true);
  }
}

void World::resetChunks() {
  resetChunksBetween(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

void World::resetChunksOfRegion(std::int32_t rx) {
  constexpr std::int64_t width = WorldGenerator::regionWidth;
  constexpr std::int64_t lightReach = 2 * 8;
  // For rx = 0 this spans columns -16 to width + 15.
  resetChunksBetween(rx * width - lightReach, rx * width + width - 1 + lightReach);
}

void World::resetChunksBetween(std::int64_t leftColumn, std::int64_t rightColumn) {
  for (const std::string& key : loadedChunks.keys()) {
    if (auto* chunk = loadedChunks.find(key)) {
      std::shared_ptr<WorldChunk> held = *chunk;
      const std::int64_t left = std::int64_t{held->chunkX} * 8;
      // A chunk covers columns left to left + 7 and is reset when that span meets the range at
      // all.
      if (left + 7 >= leftColumn && left <= rightColumn) unloadChunk(held->chunkX, held->chunkY, true);
    }
  }
}

void World::forgetChunksOf(const Region& region) {
  for (const auto& [cx, column] : region.worldChunks) {
    for (const auto& [cy, chunk] : column) {
      // Kept alive here, so the freeing cost falls on later releaseRetiredChunks calls rather than
      // on this frame.
      retiredChunks_.push_back(chunk);
      auto found = worldChunks.find(chunkKey(cx, cy));
      // A table entry is only erased if it still points at this chunk, so a newer chunk at the
      // same place stays.
      if (found != worldChunks.end() && found->second == chunk) worldChunks.erase(found);
      // Written into the region's data by the unload that got here; nothing
      // may reach for the region through them any more.
      if (auto* drawn = loadedChunks.find(chunk->id); drawn && *drawn == chunk) loadedChunks.remove(chunk->id);
      if (auto* queued = savingChunks.find(chunk->id); queued && queued->chunk == chunk) savingChunks.remove(chunk->id);
    }
  }
  // Slots may point at chunks just retired, so all are emptied.
  recentChunks_.fill({});
  ++objectStamp_;
}

void World::releaseRetiredChunks(std::size_t count) {
  while (count-- > 0 && !retiredChunks_.empty()) retiredChunks_.pop_back();
}

void World::remakeRecords(std::size_t count) {
  WorldChunk::RecordCells cells;
  while (count-- > 0 && !recordsToRemake_.empty()) {
    // Chunks that already left memory have expired pointers and are skipped; the one cells buffer
    // is reused across iterations.
    std::shared_ptr<WorldChunk> chunk = recordsToRemake_.front().lock();
    recordsToRemake_.pop_front();
    if (!chunk) continue;
    chunk->recordRemakeQueued = false;
    chunk->cachedRecordCells(cells);
  }
}

void World::dropRegion(std::int32_t rx) {
  loadedRegions.remove(rx);
  // The one-entry cache and the chunk slots could otherwise point into the dropped region.
  if (lastRegionX_ == rx) lastRegion_ = nullptr;
  recentChunks_.fill({});
  ++objectStamp_;
}

void World::close() {
  closed_ = true;
  for (auto& [rx, region] : loadedRegions) region->closeStorage();
  if (saveFile) saveFile->removeSaveOnExitListener();
  if (orvane::platform::Application* app = orvane::platform::Application::current()) app->onExit.remove(this);
  // A world kept in memory only has no background writes to wait for.
  if (inMemoryOnly) return;
  // The world's files (regions unloaded on the way included) are written in
  // the background; a world left is on disk, where the menus, a copy of the
  // folder or another program may look for it at once.
  orvane::platform::FileSystem::waitForBackgroundWrites();
}

std::optional<std::string> World::commit(const std::vector<Region*>& forced) { return commits_->commit(forced); }
