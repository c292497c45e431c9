#pragma once

// A world in a storage folder of its own, with the content tables built and
// the random source pinned, for the world model's tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvane/LocalStorage.h"
#include "orvane/Random.h"
#include "orvane/Serializer.h"
#include "orvane/platform/FileSystem.h"
#include "src/app/LanguageFixture.h"
#include "support/StorageTestFolder.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace fixture {

// Pins the random source while it lives: the given numbers in turn, then the
// last one for ever; without numbers, a seeded sequence.
class PinnedRandom {
 public:
  explicit PinnedRandom(std::vector<double> numbers = {}) : numbers_(std::move(numbers)) {
    previous_ = orvane::Random::setSource([this] {
      ++drawn_;
      if (numbers_.empty()) return static_cast<double>(sequence_() >> 11) * 0x1.0p-53;
      double r = numbers_[next_];
      if (next_ + 1 < numbers_.size()) ++next_;
      return r;
    });
  }
  ~PinnedRandom() { orvane::Random::setSource(std::move(previous_)); }
  PinnedRandom(const PinnedRandom&) = delete;
  PinnedRandom& operator=(const PinnedRandom&) = delete;

  // Starts over with new numbers.
  void set(std::vector<double> numbers) {
    numbers_ = std::move(numbers);
    next_ = 0;
  }
  std::size_t drawn() const { return drawn_; }

 private:
  std::vector<double> numbers_;
  std::size_t next_ = 0;
  std::size_t drawn_ = 0;
  std::mt19937_64 sequence_{42};
  orvane::Random::Source previous_;
};

// A store for a world's data file as the menu makes it for a new world.
inline std::shared_ptr<orvane::LocalStorage> worldStore(const std::string& name) {
  return std::make_shared<orvane::LocalStorage>("/Stonewick2/saves/" + name + "/data", "/");
}

// How many times what stands in text (a log, say).
inline std::size_t occurrences(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// How many values a log says were put right: its warnings but the one that
// names the copy of a file as it stood.
inline std::size_t valueWarnings(const std::string& log) {
  return occurrences(log, "Warning!") - occurrences(log, "Warning! The file as it stood is kept as ");
}

// A chunk record as the game writes it for a chunk with nothing in it.
inline orvane::Value emptyChunkRecord() {
  return orvane::Value::map({{"r", orvane::Value::array()}, {"b", {}}, {"l", {}}, {"e", {}}});
}

// A region file's chunk list holding every chunk a region marked made holds,
// those chunks lacks as empty records: a made region that lacks any has it
// made from the seed.
inline orvane::Value everyChunk(std::int32_t rx, orvane::Value chunks = orvane::Value::map()) {
  const auto [first, last] = Region::chunkColumns(rx);
  for (std::int32_t cx = first; cx <= last; ++cx) {
    orvane::Value column = chunks.get(std::to_string(cx));
    if (!column.isMap()) {
      column = orvane::Value::map();
      chunks.set(std::to_string(cx), column);
    }
    for (std::int32_t cy = 0; cy <= Region::kTopChunkRow; ++cy) {
      if (!column.has(std::to_string(cy))) column.set(std::to_string(cy), emptyChunkRecord());
    }
  }
  return chunks;
}

// A world of the seed in memory as a new world makes its regions: the first
// four in the loading scene's order (-2, -1, 0, 1), then as play walks
// outward, one region after another, to the right up to `right` and to the
// left down to `left`.
inline std::unique_ptr<World> newWorldWalk(std::int32_t seed, std::int32_t left, std::int32_t right) {
  auto world = std::make_unique<World>();
  world->inMemoryOnly = true;
  world->seed = seed;
  for (std::int32_t rx = -2; rx <= 1; ++rx) world->getRegion(rx * 150.0)->generateWhole();
  for (std::int32_t rx = 2; rx <= right; ++rx) world->getRegion(rx * 150.0)->generateWhole();
  for (std::int32_t rx = -3; rx >= left; --rx) world->getRegion(rx * 150.0)->generateWhole();
  return world;
}

// The block columns of region rx's chunks, from its first chunk to its last
// (which reaches into the next region's strip), in which two worlds differ:
// a cell of rows 0 to the top of the column scans (its ids and data maps), a
// chunk one lacks, or the lights of a chunk (told in the chunk's first
// column). Their column numbers, ascending.
inline std::vector<std::int32_t> differingColumns(const World& a, const World& b, std::int32_t rx) {
  const auto sameLights = [](const WorldChunk& p, const WorldChunk& q) {
    if (!p.lights || !q.lights) return !p.lights == !q.lights;
    return p.lights->keys() == q.lights->keys() &&
           std::all_of(p.lights->begin(), p.lights->end(), [&q](const auto& entry) {
             return *q.lights->find(entry.first) == entry.second;
           });
  };
  // A cell no one made reads as one that holds nothing.
  const auto empty = [](const BlockData* c) {
    return !c || (c->fg.isAir() && c->bg.isAir() && c->dataFG.isNull() && c->dataBG.isNull());
  };
  const auto sameCell = [&empty](const BlockData* p, const BlockData* q) {
    if (!p || !q) return empty(p) && empty(q);
    return p->fg == q->fg && p->bg == q->bg && p->dataFG == q->dataFG && p->dataBG == q->dataBG;
  };
  const auto [first, last] = Region::chunkColumns(rx);
  std::vector<std::int32_t> differ;
  for (std::int32_t cx = first; cx <= last; ++cx) {
    for (std::int32_t x = 0; x < 8; ++x) {
      bool same = true;
      for (std::int32_t cy = 0; cy <= Region::kTopChunkRow && same; ++cy) {
        const WorldChunk* p = a.findChunk(cx, cy);
        const WorldChunk* q = b.findChunk(cx, cy);
        if (!p || !q) {
          same = p == q;
          continue;
        }
        same = x != 0 || sameLights(*p, *q);
        for (std::int32_t y = 0; y < 8 && same; ++y) same = sameCell(p->getBlock(x, y), q->getBlock(x, y));
      }
      if (!same) differ.push_back(cx * 8 + x);
    }
  }
  return differ;
}

// The same for region rx in memory: each of its chunks made, empty where
// nothing stands, as generation would leave them.
inline void makeWhole(World& world, std::int32_t rx) {
  const auto [first, last] = Region::chunkColumns(rx);
  for (std::int32_t cx = first; cx <= last; ++cx) {
    for (std::int32_t cy = 0; cy <= Region::kTopChunkRow; ++cy) world.createChunk(cx, cy);
  }
}

}  // namespace fixture

class WorldTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::loadEnglish();
    world = World::fromNew("test", fixture::worldStore("test"), 1234, "survival");
    // As entering a world sets it before anything saves it.
    world->setSpawnSpot(orvane::Point(0, 201));
  }
  void TearDown() override {
    if (world) world->close();
    world.reset();
  }

  // Writes the world out, if one is open, and drops it, then opens it again
  // as a saved world.
  void reopen() {
    if (world) {
      world->saveAll();
      world->close();
      world.reset();
    }
    World::fromSave("test", [&](std::shared_ptr<World> w) { world = w; }, [] {});
    ASSERT_TRUE(world);
  }

  std::string storePath(const std::string& relative) const {
    return storage.folder() + "/Stonewick2/saves/" + relative;
  }
  std::string regionPath(int x) const { return storePath("test/" + std::to_string(x)); }
  // A world file as a hand or an older game left it.
  void writeFile(const std::string& path, const orvane::Value& data) const {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    orvane::platform::FileSystem::writeAtomic(path, orvane::Serializer::write(data));
  }
  // The copies of a file kept beside it ("corrupt" or "edited").
  std::vector<std::string> copiesOf(const std::string& path, const std::string& kind) const {
    std::vector<std::string> found;
    const std::filesystem::path p(path);
    const std::string prefix = p.filename().string() + "." + kind + "-";
    for (const auto& entry : std::filesystem::directory_iterator(p.parent_path())) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
  }
  std::string id(double x, double y) { return world->getFG(x, y).name(); }
  std::string bgId(double x, double y) { return world->getBG(x, y).name(); }

  StorageTestFolder storage;
  fixture::PinnedRandom random;
  std::shared_ptr<World> world;
};
