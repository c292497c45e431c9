#pragma once

// The cells of an edited world as the world edit target (WorldEditFuzz.cpp)
// judges them, whole, as its regions are read:
//   - every chunk of a played region that no edit reached reads as the base
//     world has it;
//   - a chunk made from the seed (its region's file none the game wrote, its
//     record unreadable or out of the chunk list) reads as a new world of
//     the seed holds it, each of its columns, those of a region's last chunk
//     that reach into the next region's strip too. That world is made here,
//     region after region in the order a new world's play makes them, by
//     generation alone and apart from the reader.
// And what the game writes back names only ids it knows.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "FuzzSupport.h"
#include "WorldEditChecks.h"
#include "app/Base64.h"
#include "content/BlockData.h"
#include "content/BlockInfo.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "src/world/WorldFixture.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace world_edit {

// The played regions, whose every chunk is judged.
constexpr std::int32_t kFirstPlayed = -2, kLastPlayed = 2;

// The cells of every chunk of the played regions, 64 a chunk by column and
// row; a chunk the world lacks holds nothing.
class ChunkSnapshot {
 public:
  static ChunkSnapshot of(const World& world) {
    ChunkSnapshot snapshot;
    for (std::int32_t rx = kFirstPlayed; rx <= kLastPlayed; ++rx) {
      const auto [first, last] = Region::chunkColumns(rx);
      for (std::int32_t cx = first; cx <= last; ++cx) {
        for (std::int32_t cy = 0; cy <= Region::kTopChunkRow; ++cy) {
          const WorldChunk* chunk = world.findChunk(cx, cy);
          if (!chunk) continue;
          std::vector<BlockData>& cells = snapshot.chunks_[World::chunkKey(cx, cy)];
          cells.resize(64);
          for (std::int32_t i = 0; i < 64; ++i) cells[i] = cellOf(chunk, i / 8, i % 8);
        }
      }
    }
    return snapshot;
  }

  // The chunk's 64 cells, or null where it held none.
  const std::vector<BlockData>* cells(std::int32_t cx, std::int32_t cy) const {
    const auto found = chunks_.find(World::chunkKey(cx, cy));
    return found == chunks_.end() ? nullptr : &found->second;
  }

  // A cell of a chunk of the world, copied whole (its data maps are the
  // world's to change).
  static BlockData cellOf(const WorldChunk* chunk, std::int32_t x, std::int32_t y) {
    const BlockData* held = chunk ? chunk->getBlock(x, y) : nullptr;
    if (!held) return BlockData();
    BlockData cell = *held;
    cell.dataFG = cell.dataFG.clone();
    cell.dataBG = cell.dataBG.clone();
    return cell;
  }

 private:
  std::unordered_map<std::uint64_t, std::vector<BlockData>> chunks_;
};

// New worlds of a seed, made once each: the base world's seed, kept for the
// run, and the last other one an input read.
class NewWorlds {
 public:
  const ChunkSnapshot& of(std::int32_t seed) {
    if (auto found = made_.find(seed); found != made_.end()) return found->second;
    if (made_.size() >= 2) {
      for (auto it = made_.begin(); it != made_.end(); ++it) {
        if (it->first != first_) {
          made_.erase(it);
          break;
        }
      }
    }
    if (made_.empty()) first_ = seed;
    // The loading scene's regions, then outward to the right and to the
    // left, each played region's outer neighbour made after it.
    const std::unique_ptr<World> world = fixture::newWorldWalk(seed, kFirstPlayed - 1, kLastPlayed + 1);
    return made_.emplace(seed, ChunkSnapshot::of(*world)).first->second;
  }

 private:
  std::map<std::int32_t, ChunkSnapshot> made_;
  std::int32_t first_ = 0;
};

inline std::string shownCell(const BlockData& cell) {
  std::string shown = cell.fg.name() + " on " + cell.bg.name();
  if (!cell.dataFG.isNull() || !cell.dataBG.isNull()) {
    shown += " (data " + SaveReader::shown(cell.dataFG) + ", " + SaveReader::shown(cell.dataBG) + ")";
  }
  return shown;
}

// Every chunk of the played regions, as the world holds them now that they
// are read, against what the edits leave of them. A chunk made from the seed
// in a region that has a file is one the reader made anew, and the player
// is told: its region is among those a warning named.
inline void checkChunks(const Reach& reach, const ChunkSnapshot& base, NewWorlds& newWorlds, const World& world,
                        const std::set<std::int32_t>& warned, const Fail& fail) {
  for (std::int32_t rx = kFirstPlayed; rx <= kLastPlayed; ++rx) {
    const auto [first, last] = Region::chunkColumns(rx);
    for (std::int32_t cx = first; cx <= last; ++cx) {
      for (std::int32_t cy = 0; cy <= Region::kTopChunkRow; ++cy) {
        const Reach::Expect expect = reach.chunkExpect(rx, cx, cy);
        if (expect == Reach::Expect::Unknown) continue;
        const bool seeded = expect == Reach::Expect::FromSeed;
        if (seeded && !warned.count(rx)) {
          fail("region " + std::to_string(rx) + "'s chunk " + std::to_string(cx) + "/" + std::to_string(cy) +
               " is made from the seed, and no warning names the region");
        }
        const ChunkSnapshot& want = seeded ? newWorlds.of(world.seed) : base;
        const WorldChunk* chunk = world.findChunk(cx, cy);
        const std::vector<BlockData>* wanted = want.cells(cx, cy);
        static const BlockData none;
        for (std::int32_t i = 0; i < 64; ++i) {
          const BlockData* held = chunk ? chunk->getBlock(i / 8, i % 8) : nullptr;
          const BlockData& now = held ? *held : none;
          const BlockData& was = wanted ? (*wanted)[static_cast<std::size_t>(i)] : none;
          if (fuzz::sameCell(now, was)) continue;
          fail("the cell " + std::to_string(cx * 8 + i / 8) + ", " + std::to_string(cy * 8 + i % 8) + " of region " +
               std::to_string(rx) + "'s chunk " + std::to_string(cx) + "/" + std::to_string(cy) + " reads as " +
               shownCell(now) + "; " +
               (seeded ? "made from the seed " + std::to_string(world.seed) + ", where a new world holds "
                       : "read from its record as it stood, which holds ") +
               shownCell(was));
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// What the game wrote names only ids it knows: each region file it wrote
// has a registry of kinds, chunk palettes naming its entries, and cells
// naming their palette's.

inline void checkChunkRecord(const std::string& where, const Value& record, std::size_t entries, const Fail& fail) {
  const Value palette = record.get("r");
  if (!palette.isArray()) return fail(where + " has no palette: " + SaveReader::shown(palette));
  for (const Value& index : palette.asArray()) {
    const double i = index.toNumber(-1);
    if (!index.isNumber() || i < 0 || i >= static_cast<double>(entries) || i != static_cast<std::int64_t>(i)) {
      fail(where + "'s palette names " + SaveReader::shown(index) + ", past the registry's " +
           std::to_string(entries) + " entries");
    }
  }
  const Value columns = record.get("b");
  if (!columns.isArray()) return;
  for (const Value& column : columns.asArray()) {
    if (!column.isArray()) continue;
    for (const Value& cell : column.asArray()) {
      if (!cell.isString()) continue;
      const auto bytes = Base64::decode(cell.asString());
      if (!bytes || bytes->size() < 2 || (*bytes)[0] >= palette.size() || (*bytes)[1] >= palette.size()) {
        fail(where + " holds the cell " + cell.asString() + ", which names no entry of its palette of " +
             std::to_string(palette.size()));
      }
    }
  }
}

inline void checkWrittenIds(const std::string& folder, const std::map<std::string, std::string>& written,
                            const Fail& fail) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!SavePaths::regionX(name)) continue;
    const std::string text = orvane::platform::FileSystem::readText(entry.path().string());
    if (const auto input = written.find(name); input != written.end() && input->second == text) continue;
    const Value region = orvane::Unserializer::read(text);
    const Value registry = region.get("registry");
    if (!registry.isArray()) return fail("region " + name + " is written without a block registry");
    for (const Value& id : registry.asArray()) {
      if (!id.isString() || !BlockInfo::blockData.has(id.asString())) {
        fail("region " + name + " is written with " + SaveReader::shown(id) + " in its registry, which no kind has");
      }
    }
    const Value chunks = region.get("worldChunks");
    if (!chunks.isMap()) continue;
    for (const auto& [cx, column] : chunks.asMap()) {
      if (!column.isMap()) continue;
      for (const auto& [cy, record] : column.asMap()) {
        checkChunkRecord("region " + name + "'s chunk " + cx + "/" + cy, record, registry.size(), fail);
      }
    }
  }
}

}  // namespace world_edit
