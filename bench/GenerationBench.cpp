// World generation as the player feels it: one call runs inside a frame, so
// the slowest single call matters as much as a whole region.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "BenchStorage.h"
#include "content/BlockInfo.h"
#include "content/ObjectInfo.h"
#include "generation/WorldGenerator.h"
#include "orvane/LocalStorage.h"
#include "orvane/platform/FileSystem.h"
#include "world/Region.h"
#include "world/World.h"

namespace {

// A storage folder of the benchmark's own and the content tables, once.
void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  BenchStorage::get();
  BlockInfo::initBlockData();
  ObjectInfo::initObjectData();
}

std::shared_ptr<World> newWorld(std::int32_t seed) {
  // A region is written as it is finished: a world of the same name made
  // before would hand over its regions generated already.
  orvane::platform::FileSystem::removeTree(orvane::LocalStorage::validatePath("/Stonewick2/saves/bench"));
  auto world = World::fromNew("bench", std::make_shared<orvane::LocalStorage>("/Stonewick2/saves/bench/data", "/"),
                              seed, "survival");
  World::currentGame = world;
  // The neighbours in memory first, as the loading scene's earlier regions
  // leave them.
  for (int rx = -1; rx <= 1; ++rx) world->getRegion(rx * 150.0);
  return world;
}

constexpr std::int32_t kSeeds[] = {0, 1, 20231, 7, 42, 99, 123456, -5};

// One region, stage 1 to done: every call of it.
void BM_GenerateRegion(benchmark::State& state) {
  prepare();
  std::size_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = newWorld(kSeeds[n++ % std::size(kSeeds)]);
    Region* region = world->getRegion(0);
    state.ResumeTiming();
    while (!region->generated) region->generate();
    state.PauseTiming();
    world->close();
    World::currentGame.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GenerateRegion)->Unit(benchmark::kMillisecond);

// The time of this thread alone, so that a call the machine interrupted
// does not pass for a slow one.
double threadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The slowest single call of a region, overall and by stage, in processor
// time of the thread. A busy machine still stretches the odd call, so the
// counters give the median over the regions generated of each region's
// slowest call ("slowest_ms", "stage<N>_ms") beside the very slowest of all
// ("slowest_any_ms"), the mean call ("call_ms") and the median time of each
// stage over all its calls ("stage<N>_total_ms"). The benchmark's time is a
// whole region's, in the same processor time.
void BM_GenerationCalls(benchmark::State& state) {
  prepare();
  std::vector<std::array<double, 17>> regions;
  std::vector<std::array<double, 17>> totals;
  double meanCall = 0;
  std::size_t n = 0;
  for (auto _ : state) {
    auto world = newWorld(kSeeds[n++ % std::size(kSeeds)]);
    Region* region = world->getRegion(0);
    std::array<double, 17> slowest{};
    std::array<double, 17> spent{};
    double total = 0;
    int calls = 0;
    while (!region->generated) {
      int stage = region->genStage >= 1 && region->genStage < 16 ? static_cast<int>(region->genStage) : 16;
      const double start = threadMilliseconds();
      region->generate();
      const double ms = threadMilliseconds() - start;
      total += ms;
      ++calls;
      slowest[0] = std::max(slowest[0], ms);
      slowest[stage] = std::max(slowest[stage], ms);
      spent[stage] += ms;
    }
    regions.push_back(slowest);
    totals.push_back(spent);
    meanCall += total / calls;
    state.SetIterationTime(total / 1000);
    world->close();
    World::currentGame.reset();
  }
  auto median = [](const std::vector<std::array<double, 17>>& rows, int column) {
    std::vector<double> values;
    for (const auto& r : rows) values.push_back(r[column]);
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  double any = 0;
  for (const auto& r : regions) any = std::max(any, r[0]);
  state.counters["slowest_any_ms"] = any;
  state.counters["slowest_ms"] = median(regions, 0);
  state.counters["call_ms"] = meanCall / static_cast<double>(regions.size());
  for (int stage = 1; stage <= 16; ++stage) {
    state.counters["stage" + std::to_string(stage) + "_ms"] = median(regions, stage);
    state.counters["stage" + std::to_string(stage) + "_total_ms"] = median(totals, stage);
  }
}
BENCHMARK(BM_GenerationCalls)->UseManualTime()->Unit(benchmark::kMillisecond);

// One roll of the seeded random function.
void BM_RandomNumberSeed(benchmark::State& state) {
  std::int32_t x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(WorldGenerator::randomNumberSeed(++x, 1, 600, 12345));
  }
}
BENCHMARK(BM_RandomNumberSeed);

}  // namespace
