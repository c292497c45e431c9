#pragma once

// Worlds for the generator's tests: a storage folder of their own, the content
// tables built, the random source pinned; the loading scene's order of
// generation; and a digest of a region's cells and objects that names what
// changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generation/GenerationWorld.h"
#include "generation/WorldGenerator.h"
#include "orvane/Value.h"
#include "src/app/LanguageFixture.h"
#include "src/world/WorldFixture.h"
#include "support/StorageTestFolder.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace fixture {

// The columns whose regions the loading scene generates, in its order.
inline constexpr int kStartColumns[] = {-300, -150, 0, 150};

// 64-bit FNV-1a over the pieces fed to it.
class Digest {
 public:
  void add(std::string_view text) {
    for (unsigned char c : text) {
      hash_ ^= c;
      hash_ *= 0x100000001b3ULL;
    }
    hash_ ^= 0xff;
    hash_ *= 0x100000001b3ULL;
  }
  void add(std::int64_t n) { add(std::to_string(n)); }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// A value as text that does not depend on map order or on how a number is
// held (a stored 5.0 may come back as 5).
inline std::string canonical(const orvane::Value& v) {
  using orvane::Value;
  switch (v.type()) {
    case Value::Type::Null:
      return "n";
    case Value::Type::Bool:
      return v.toBool() ? "t" : "f";
    case Value::Type::Int:
    case Value::Type::Double: {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.17g", v.toNumber());
      return buffer;
    }
    case Value::Type::String:
      return "'" + v.asString() + "'";
    case Value::Type::Array: {
      std::string out = "[";
      for (const Value& item : v.asArray()) out += canonical(item) + ",";
      return out + "]";
    }
    case Value::Type::Map: {
      std::vector<std::string> entries;
      for (const auto& [key, item] : v.asMap()) entries.push_back(key + ":" + canonical(item));
      std::sort(entries.begin(), entries.end());
      std::string out = "{";
      for (const auto& e : entries) out += e + ",";
      return out + "}";
    }
    default:
      return v.toString();
  }
}

inline bool emptyData(const orvane::Value& data) { return !data.isMap() || data.asMap().empty(); }

// What a digest covers.
enum class Cover { Everything, Cells, Foreground };

// The cells (both layers and their data) of the region's columns, read from
// the chunks in memory without making any, and the objects standing in those
// columns (by the column of their x), without their random ids. Cells leaves
// the objects out, Foreground also the background layer.
inline std::uint64_t regionDigest(World& world, std::int32_t rx, Cover cover = Cover::Everything) {
  Digest digest;
  const std::int32_t left = rx * 150;
  for (std::int32_t x = left; x < left + 150; ++x) {
    const std::int32_t cx = static_cast<std::int32_t>(std::floor(x / 8.0));
    for (std::int32_t cy = -2; cy < 70; ++cy) {
      const WorldChunk* chunk = world.findChunk(cx, cy);
      if (!chunk) continue;
      for (std::int32_t ly = 0; ly < 8; ++ly) {
        const BlockData* cell = chunk->getBlock(x & 7, ly);
        if (!cell) continue;
        const bool backToo = cover != Cover::Foreground;
        if (cell->fg.isAir() && emptyData(cell->dataFG) &&
            (!backToo || (cell->bg.isAir() && emptyData(cell->dataBG)))) {
          continue;
        }
        digest.add(x);
        digest.add(cy * 8 + ly);
        digest.add(cell->fg.name());
        digest.add(emptyData(cell->dataFG) ? "-" : canonical(cell->dataFG));
        if (backToo) {
          digest.add(cell->bg.name());
          digest.add(emptyData(cell->dataBG) ? "-" : canonical(cell->dataBG));
        }
      }
    }
  }
  if (cover == Cover::Everything) {
    std::vector<std::string> objects;
    for (const auto& [id, record] : world.objects.asMap()) {
      double x = record.get("x").toNumber();
      if (std::floor(x) < left || std::floor(x) >= left + 150) continue;
      orvane::Value copy = record.clone();
      copy.remove("id");
      copy.remove("lastInChunk");
      objects.push_back(canonical(copy));
    }
    std::sort(objects.begin(), objects.end());
    for (const auto& text : objects) digest.add(text);
  }
  return digest.value();
}

inline std::int32_t stageOf(double genStage) {
  return genStage >= 1 && genStage < 16 ? static_cast<std::int32_t>(std::floor(genStage)) : 16;
}

}  // namespace fixture

// A generation test: its own storage folder, English tables, the random
// source pinned, and worlds made on demand.
class GenerationTest : public ::testing::Test {
 protected:
  void SetUp() override { fixture::loadEnglish(); }
  void TearDown() override {
    if (world) world->close();
    World::currentGame.reset();
    world.reset();
    GenerationWorld::verify = false;
  }

  World& makeWorld(std::int32_t seed, const std::string& name = "gen") {
    if (world) world->close();
    world = World::fromNew(name, fixture::worldStore(name), seed, "survival");
    World::currentGame = world;
    return *world;
  }

  Region& region(std::int32_t rx) { return *world->getRegion(rx * 150.0); }

  // Calls generate on the region until it has done the stage (the stages
  // before it first), or until it is finished.
  void generateThrough(std::int32_t rx, std::int32_t stage) {
    Region& r = region(rx);
    while (!r.generated && fixture::stageOf(r.genStage) <= stage) r.generate();
  }

  // Generates the start regions in the loading scene's order, one call at a
  // time; around each call: beforeCall and afterCall(rx of the region
  // called, its stage before the call).
  using CallHook = std::function<void(std::int32_t, std::int32_t)>;
  void generateStart(const CallHook& afterCall = nullptr, const CallHook& beforeCall = nullptr) {
    for (int column : fixture::kStartColumns) {
      // The region is looked up afresh every time: afterCall may have saved
      // and reopened the world, which leaves no region in memory.
      for (Region* r = world->getRegion(column); !r->generated; r = world->getRegion(column)) {
        const std::int32_t stage = fixture::stageOf(r->genStage);
        if (beforeCall) beforeCall(r->x, stage);
        r->generate();
        if (afterCall) afterCall(r->x, stage);
      }
    }
  }

  // The foreground and background ids of a cell as text.
  std::string fg(double x, double y) { return world->getFG(x, y).name(); }
  std::string bg(double x, double y) { return world->getBG(x, y).name(); }

  StorageTestFolder storage;
  fixture::PinnedRandom random;
  std::shared_ptr<World> world;
};
