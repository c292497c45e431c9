// What the world model costs a frame and a save: one block read and one block
// placed on loaded chunks, one generated-size region (150 by 500 blocks on
// both layers) written to its file and read back, and the memory a loaded
// region takes.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchStorage.h"
#include "app/Language.h"
#include "content/BlockInfo.h"
#include "content/ObjectInfo.h"
#include "orvane/LocalStorage.h"
#include "orvane/platform/FileSystem.h"
#include "world/Region.h"
#include "world/RegionFile.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace {

// The tables, a quiet log and a storage folder of the benchmark's own.
class Setting {
 public:
  Setting() {
    BenchStorage::get();
    Language::loadEnglish();
    BlockInfo::initBlockData();
    ObjectInfo::initObjectData();
  }
};

Setting& setting() {
  static Setting s;
  return s;
}

const char* const kKinds[] = {"stone", "dirt", "dirt_grass", "sand", "gravel", "coal_ore", "iron_ore",
                              "stone_syenite", "water", "wood_pine", "leaves_pine", "air", "air", "air"};

std::shared_ptr<World> newWorld(const std::string& name) {
  return World::fromNew(name, std::make_shared<orvane::LocalStorage>("/Stonewick2/saves/" + name + "/data", "/"), 1,
                        "survival");
}

// Region 0 filled column by column, rows 0 to 499, on both layers.
void fillRegion(World& world) {
  std::mt19937 rng(5);
  for (int x = 0; x < 150; ++x) {
    for (int y = 0; y < 500; ++y) {
      world.setFG(x, y, kKinds[rng() % std::size(kKinds)], false);
      world.setBG(x, y, kKinds[rng() % std::size(kKinds)], false);
    }
  }
  Region* region = world.getRegion(0);
  region->generated = true;
  region->genStage = 100;
}

void BM_GetFG(benchmark::State& state) {
  setting();
  auto world = newWorld("bench_read");
  fillRegion(*world);
  std::mt19937 rng(9);
  std::vector<std::pair<double, double>> at(4096);
  for (auto& p : at) p = {rng() % 150 + 0.5, rng() % 500 + 0.5};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(world->getFG(at[i].first, at[i].second));
    i = (i + 1) & 4095;
  }
  world->close();
}
BENCHMARK(BM_GetFG);

// Runs of reads along a column, as lighting and drawing read.
void BM_GetFGColumn(benchmark::State& state) {
  setting();
  auto world = newWorld("bench_column");
  fillRegion(*world);
  int x = 0;
  for (auto _ : state) {
    for (int y = 0; y < 500; ++y) benchmark::DoNotOptimize(world->getFG(x, y));
    x = (x + 1) % 150;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 500);
  world->close();
}
BENCHMARK(BM_GetFGColumn);

void BM_SetFG(benchmark::State& state) {
  setting();
  auto world = newWorld("bench_write");
  fillRegion(*world);
  std::mt19937 rng(9);
  std::vector<std::pair<double, double>> at(4096);
  for (auto& p : at) p = {rng() % 150 + 0.5, rng() % 500 + 0.5};
  std::size_t i = 0;
  const bool refresh = state.range(0) != 0;
  const BlockId stone("stone"), dirt("dirt");
  for (auto _ : state) {
    world->setFG(at[i].first, at[i].second, (i & 1) ? stone : dirt, refresh);
    i = (i + 1) & 4095;
  }
  world->close();
}
BENCHMARK(BM_SetFG)->Arg(0)->Arg(1)->ArgName("refresh");

// Saves the region each iteration, as the save schedule does; its file's
// sync and rename are waited for outside the timing.
void timeSaves(benchmark::State& state, Region& region) {
  for (auto _ : state) {
    region.needsSave = true;
    if (!region.save(true)) state.SkipWithError("the region was not written");
    state.PauseTiming();
    orvane::platform::FileSystem::waitForBackgroundWrites();
    state.ResumeTiming();
  }
}

// What a save holds the frame for: the region's text, written from its
// chunks, and the temporary file; the disk's sync and the rename run on the
// writing thread, and are waited for outside the timing.
void BM_SaveRegion(benchmark::State& state) {
  setting();
  auto world = newWorld("bench_save");
  fillRegion(*world);
  Region* region = world->getRegion(0);
  timeSaves(state, *region);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(region->storage->fullPath));
  world->close();
}
BENCHMARK(BM_SaveRegion)->Unit(benchmark::kMillisecond);

// The parts of a save: the text alone, every chunk's record written from the
// chunk; the temporary file of that text; and, for comparison, the whole
// atomic write with its syncs, as it ran on the main thread before.
void BM_RegionText(benchmark::State& state) {
  setting();
  auto world = newWorld("bench_text");
  fillRegion(*world);
  Region* region = world->getRegion(0);
  region->needsSave = true;
  region->save(true);
  std::string text;
  for (auto _ : state) {
    text.clear();
    RegionFile::write(*region, text);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  world->close();
}
BENCHMARK(BM_RegionText)->Unit(benchmark::kMillisecond);

std::string regionText(const std::string& name) {
  auto world = newWorld(name);
  fillRegion(*world);
  Region* region = world->getRegion(0);
  std::string text;
  region->needsSave = true;
  region->save(true);
  RegionFile::write(*region, text);
  world->close();
  return text;
}

void BM_RegionFileInBackground(benchmark::State& state) {
  setting();
  const std::string text = regionText("bench_file");
  const std::string path = orvane::LocalStorage::validatePath("/Stonewick2/saves/bench_file/1");
  for (auto _ : state) {
    orvane::platform::FileSystem::writeAtomicInBackground(path, text);
    state.PauseTiming();
    orvane::platform::FileSystem::waitForBackgroundWrites();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RegionFileInBackground)->Unit(benchmark::kMillisecond);

void BM_RegionFileWithSync(benchmark::State& state) {
  setting();
  const std::string text = regionText("bench_sync");
  const std::string path = orvane::LocalStorage::validatePath("/Stonewick2/saves/bench_sync/1");
  for (auto _ : state) orvane::platform::FileSystem::writeAtomic(path, text);
}
BENCHMARK(BM_RegionFileWithSync)->Unit(benchmark::kMillisecond);

void BM_LoadRegion(benchmark::State& state) {
  setting();
  {
    auto world = newWorld("bench_load");
    fillRegion(*world);
    world->saveAll();
    world->close();
  }
  double bytes = 0;
  for (auto _ : state) {
    std::shared_ptr<World> world;
    World::fromSave("bench_load", [&](std::shared_ptr<World> w) { world = w; }, [] {});
    if (!world) {
      state.SkipWithError("the saved world did not open");
      break;
    }
    std::size_t before = mallinfo2().uordblks;
    Region* region = world->getRegion(0);
    bytes = static_cast<double>(mallinfo2().uordblks - before);
    if (!region->generated) state.SkipWithError("the region did not load");
    state.PauseTiming();
    world->close();
    world.reset();
    state.ResumeTiming();
  }
  // Everything a loaded region holds: its cells, chunks and records.
  state.counters["memory"] = benchmark::Counter(bytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}
BENCHMARK(BM_LoadRegion)->Unit(benchmark::kMillisecond);

// A region as generation leaves it (seed 20231, region 0, its neighbours
// generated too), saved as the save schedule saves it.
void BM_SaveGeneratedRegion(benchmark::State& state) {
  setting();
  auto world = newWorld("bench_generated");
  World::currentGame = world;
  for (double column : {-150.0, 150.0, 0.0}) {
    Region* region = world->getRegion(column);
    while (!region->generated) region->generate();
  }
  Region* region = world->getRegion(0);
  std::string text;
  timeSaves(state, *region);
  text.clear();
  RegionFile::write(*region, text);
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["chunks"] = static_cast<double>(world->worldChunks.size());
  world->close();
  World::currentGame.reset();
}
BENCHMARK(BM_SaveGeneratedRegion)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A saved world whose files hold `count` of something, piled as an edit
// piles them: drops in one spot of region 0, or stacks in the inventory,
// which reading spills beside the player in the same spot.
enum class Heap { Drops, Stacks };

constexpr double kHeapX = 75.5;
constexpr double kHeapY = 300;

void saveHeapWorld(const std::string& name, Heap heap, std::int32_t count) {
  auto world = newWorld(name);
  fillRegion(*world);
  world->setSpawnSpot(orvane::Point(kHeapX, kHeapY));
  orvane::Value player = world->mobs.get("char");
  player.set("x", kHeapX);
  player.set("y", kHeapY);
  if (heap == Heap::Drops) {
    for (std::int32_t i = 0; i < count; ++i) {
      world->addDropEntity("dirt", 1, kHeapX + (i % 7) * 0.1, kHeapY, 0, 0, 0.5, "heap" + std::to_string(i));
    }
  }
  world->saveAll();
  if (heap == Heap::Stacks) {
    orvane::Value stacks = orvane::Value::array();
    for (std::int32_t i = 0; i < count; ++i) stacks.push(Item("dirt", 64).serialize());
    world->saveFile->data.set("inventory", stacks);
    world->saveFile->save();
  }
  world->close();
}

// Opening the world as the menu opens it, and its region 0 with the heap:
// what stands between a click on the world and its first frame.
void openHeap(benchmark::State& state, Heap heap) {
  setting();
  const auto count = static_cast<std::int32_t>(state.range(0));
  const std::string name = std::string(heap == Heap::Drops ? "bench_drops" : "bench_stacks") + std::to_string(count);
  saveHeapWorld(name, heap, count);
  std::size_t drops = 0;
  for (auto _ : state) {
    std::shared_ptr<World> world;
    World::fromSave(name, [&](std::shared_ptr<World> w) { world = w; }, [] {});
    if (!world) {
      state.SkipWithError("the saved world did not open");
      break;
    }
    world->getRegion(0);
    drops = world->drops.size();
    state.PauseTiming();
    // Left unsaved: the next opening reads the same files.
    world->close();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["drops"] = static_cast<double>(drops);
}

void BM_OpenWorldWithDrops(benchmark::State& state) { openHeap(state, Heap::Drops); }
BENCHMARK(BM_OpenWorldWithDrops)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_OpenWorldWithStacks(benchmark::State& state) { openHeap(state, Heap::Stacks); }
BENCHMARK(BM_OpenWorldWithStacks)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Save and quit of a world with the drops in memory: every region written
// and unloaded, its drops taken out of the world.
void BM_SaveAllWithDrops(benchmark::State& state) {
  setting();
  const auto count = static_cast<std::int32_t>(state.range(0));
  const std::string name = "bench_leave" + std::to_string(count);
  saveHeapWorld(name, Heap::Drops, count);
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<World> world;
    World::fromSave(name, [&](std::shared_ptr<World> w) { world = w; }, [] {});
    if (!world) {
      state.SkipWithError("the saved world did not open");
      break;
    }
    world->getRegion(0)->needsSave = true;
    state.ResumeTiming();
    if (world->saveAll()) state.SkipWithError("the world was not saved");
    state.PauseTiming();
    world->close();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SaveAllWithDrops)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
