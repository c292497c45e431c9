// Walking into new land as a player feels it: the whole game, from the main
// menu through the loading scene into a new world, then the player holds "d"
// and runs right through freshly generated land for 2,000 columns, and holds
// "a" back to where it started. Every frame is the engine's own (logic,
// render and the submission of the draw calls to the driver, on an offscreen
// 900 by 360 context, default settings, 144 frames a second on a pinned
// clock); the driver is let finish after each frame, outside the timing, as
// a swap would. Saves run on their normal schedule.
//
// The player moves through the real physics: "d" (or "a") is held all the
// way, "w" whenever the way ahead is blocked, as a player jumps onto a step.
// A wall the jump cannot clear for a second of play is stepped over by moving
// the player onto the surface two columns on ("teleports" counts them). The
// runner takes every fall, so its health is kept far above what a fall takes:
// it would die and start over at the spawn point.
//
// What a player feels is the worst frame, so the counters are the median and
// the slowest frame, in processor time of the main thread ("cpu") and in wall
// time ("wall", which a busy machine stretches), and the label says what the
// slowest frame was doing. "frame_syncs" counts the disk syncs the main
// thread waited for inside the frames: each one can hold a frame for as long
// as the disk takes, however fast the rest of it runs. The writes in the
// background sync on their own thread, but a frame that queues a write into
// a full queue, or touches a file whose write is still on its way, waits for
// that thread and its syncs all the same: "frame_waits_ms" is the time the
// frames spent so, in all. A short run (--benchmark_min_time below 0.1, as
// CI runs it) walks 24 columns instead of 2,000.
//
// Environment: STONEWICK_WALK_COLUMNS sets the columns walked,
// STONEWICK_WALK_LOG logs the runner once a second of play, and
// STONEWICK_WALK_FRAMES names a file every slow frame is added to.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchGL.h"
#include "BenchGameRoot.h"
#include "BenchStorage.h"
#include "app/Main.h"
#include "orvane/LocalStorage.h"
#include "orvane/Orvane.h"
#include "orvane/Renderer.h"
#include "orvane/platform/Application.h"
#include "orvane/platform/Clock.h"
#include "orvane/platform/MainThreadQueue.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/FileWriteQueue.h"
#include "orvane/platform/OffscreenGL.h"
#include "scenes/Scene_Game.h"
#include "scenes/Scene_MainMenu.h"
#include "world/Region.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 360;
constexpr double kFrameMs = 1000.0 / 144;
constexpr std::int32_t kKeyA = 0x61;
constexpr std::int32_t kKeyD = 0x64;
constexpr std::int32_t kKeyW = 0x77;

// Whether the run is CI's short one: its minimum time is below 0.1 s.
bool shortRun() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string flag = "--benchmark_min_time=";
  for (std::size_t at = 0; at < all.size();) {
    std::string argument = all.c_str() + at;
    at += argument.size() + 1;
    if (argument.rfind(flag, 0) == 0) return std::atof(argument.c_str() + flag.size()) < 0.1;
  }
  return false;
}

double threadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double wallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What the world looked like before a frame, to tell afterwards what the
// frame did: regions made, read from their file, saved or unloaded, a step
// of generation, chunk records written, chunks drawn.
struct Look {
  std::map<std::int32_t, const Region*> regions;
  std::map<std::int32_t, std::int32_t> nextSave;
  std::map<std::int32_t, bool> needsSave;
  std::map<std::int32_t, double> genStage;
  std::size_t queued = 0;
  std::size_t drawn = 0;

  explicit Look(const World& world) {
    for (const auto& [rx, region] : world.loadedRegions) {
      regions[rx] = region.get();
      nextSave[rx] = region->nextSave;
      needsSave[rx] = region->needsSave;
      genStage[rx] = region->genStage;
    }
    queued = world.savingChunks.size();
    drawn = world.loadedChunks.size();
  }

  std::string changesTo(const World& world) const {
    std::string what;
    auto add = [&what](const std::string& text) { what += (what.empty() ? "" : ", ") + text; };
    for (const auto& [rx, region] : world.loadedRegions) {
      const std::string name = "region " + std::to_string(rx);
      auto before = regions.find(rx);
      if (before == regions.end()) {
        const bool read = region->storage && region->storage->lastLoad() == orvane::LocalStorage::LoadResult::Loaded;
        add(read ? name + " read from its file" : name + " made");
        continue;
      }
      if (region->genStage != genStage.at(rx)) add(name + " generation stage " + std::to_string(static_cast<int>(genStage.at(rx))));
      if (region->nextSave > nextSave.at(rx) && needsSave.at(rx)) add(name + " saved");
    }
    for (const auto& [rx, region] : regions) {
      if (!world.loadedRegions.has(rx)) add("region " + std::to_string(rx) + " saved and unloaded");
    }
    if (world.savingChunks.size() < queued) add(std::to_string(queued - world.savingChunks.size()) + " chunk records");
    if (world.loadedChunks.size() > drawn) add(std::to_string(world.loadedChunks.size() - drawn) + " chunks drawn");
    return what.empty() ? "nothing special" : what;
  }
};

struct Frame {
  double cpu;
  double wall;
  // Of the wall time, what the frame spent waiting for the writer's thread.
  double waits;
  std::string what;
};

double waitedMs() {
  return std::chrono::duration<double, std::milli>(orvane::platform::FileWriteQueue::waitedOnThisThread()).count();
}

void BM_WalkIntoNewLand(benchmark::State& state) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  BenchStorage::get();
  const bool withDriver = state.range(1) != 0;
  std::unique_ptr<orvane::platform::OffscreenGL> context = benchContext(state, withDriver, kWidth, kHeight);
  if (state.error_occurred()) return;
  const bool brief = shortRun();
  int columns = brief ? 24 : static_cast<int>(state.range(0));
  if (const char* override = std::getenv("STONEWICK_WALK_COLUMNS")) columns = std::atoi(override);
  static int runs = 0;
  ++runs;

  double frameNumber = 0;
  orvane::platform::Clock::Source previousClock = orvane::platform::Clock::setSource(
      [&frameNumber] { return static_cast<std::int32_t>(1000 + std::floor(frameNumber * kFrameMs)); });
  orvane::Renderer::reset();
  std::vector<Frame> frames;
  int teleports = 0;
  std::uint64_t frameSyncs = 0;
  double frameWaitsMs = 0;
  {
    BenchWindow window(kWidth, kHeight, 144);
    Main main;
    main.setMeta("company", "Quenbrook");
    main.setMeta("file", "Stonewick 2");
    main.setWindow(&window);
    main.onPreloadComplete();
    orvane::platform::RenderContext renderContext;
    renderContext.gl = true;
    auto frame = [&] {
      frameNumber += 1;
      orvane::platform::MainThreadQueue::instance().drain();
      main.render(renderContext);
    };

    // Start-up to the main menu, then a new world through the loading scene.
    // Images decode on worker threads: waited for in real time.
    const double deadline = wallMs() + 300'000;
    while (!(main.orvaneFrame == "run" && main.mainMenuScene) && wallMs() < deadline) frame();
    if (!main.mainMenuScene) {
      state.SkipWithError("the main menu never came");
      return;
    }
    main.mainMenuScene->newWorldName = "walk" + std::to_string(runs);
    main.mainMenuScene->newWorldSeed = "20231";
    main.mainMenuScene->newWorld("survival");
    while (!(main.gameScene && !main.gameScene->initialLoadingWorld) && wallMs() < deadline) frame();
    if (!main.gameScene || main.gameScene->initialLoadingWorld) {
      state.SkipWithError("the world never opened");
      return;
    }
    std::shared_ptr<World> world = main.gameScene->world;
    orvane::Value player = world->mobs.get("char");
    const double start = player.get("x").toNumber();
    // Looking ahead: the pointer near the right edge leans the view that way
    // and zooms out, so the most land is in view.
    main.onMouseMove(kWidth - 100, kHeight / 2.0);

    for (int leg = 0; leg < 2; ++leg) {
      const double direction = leg == 0 ? 1 : -1;
      const double goal = leg == 0 ? start + columns : start;
      const std::int32_t key = leg == 0 ? kKeyD : kKeyA;
      main.onKeyDown(key, 0);
      double best = player.get("x").toNumber();
      double bestAt = world->gameTime;
      bool jumping = false;
      for (int guard = 0; guard < 3'000'000; ++guard) {
        const double x = player.get("x").toNumber();
        if ((x - goal) * direction >= 0) break;
        if (std::getenv("STONEWICK_WALK_LOG") && guard % 144 == 0) {
          std::fprintf(stderr, "t %.0f x %.1f y %.1f xSpeed %.2f health %.0f state %s teleports %d toGenerate %zu\n", world->gameTime, x,
                       player.get("y").toNumber(), player.get("xSpeed").toNumber(), player.get("health").toNumber(), player.get("state").toString().c_str(), teleports, world->toGenerate.size());
        }
        if ((x - best) * direction > 1) {
          best = x;
          bestAt = world->gameTime;
        } else if (world->gameTime - bestAt > 1) {
          // A wall the jump cannot clear: onto the surface a column on.
          const double column = std::floor(x) + direction * 2;
          player.set("x", column + 0.5);
          player.set("y", static_cast<double>(world->getFGHeight(static_cast<std::int32_t>(column)).value_or(250)));
          player.set("ySpeed", 0);
          ++teleports;
          bestAt = world->gameTime;
        }
        // Jumps off cliffs hurt, and a scripted runner takes them all: it
        // would die and start over at the spawn point. (A hurt caps the
        // health at its maximum first; the HUD draws no more hearts.)
        player.set("health", 1e6);
        const bool blocked = std::abs(player.get("xSpeed").toNumber()) < 0.3;
        if (blocked != jumping) {
          if (blocked) {
            main.onKeyDown(kKeyW, 0);
          } else {
            main.onKeyUp(kKeyW, 0);
          }
          jumping = blocked;
        }

        const Look before(*world);
        const double cpu0 = threadMs();
        const double wall0 = wallMs();
        const std::uint64_t syncs0 = orvane::platform::FileSystem::syncsOnThisThread();
        const double waits0 = waitedMs();
        frame();
        frameSyncs += orvane::platform::FileSystem::syncsOnThisThread() - syncs0;
        const double waits = waitedMs() - waits0;
        frameWaitsMs += waits;
        const double cpu = threadMs() - cpu0;
        const double wall = wallMs() - wall0;
        frames.push_back({cpu, wall, waits, before.changesTo(*world)});
        if (context) context->finish();
        if (main.currentScene != main.gameScene) {
          state.SkipWithError("the game scene was left");
          return;
        }
      }
      main.onKeyUp(key, 0);
      if (jumping) main.onKeyUp(kKeyW, 0);
    }
    world->saveAll();
    world->close();
    World::currentGame.reset();
    main.gameScene.reset();
    main.loadingScene.reset();
    main.currentScene.reset();
    main.mainMenuScene.reset();
    forgetGameRoot();
    if (context) context->finish();
  }
  orvane::platform::Clock::setSource(std::move(previousClock));
  orvane::Orvane::gl = false;

  for (auto _ : state) state.SetIterationTime(0);
  if (frames.empty()) return;
  std::vector<double> cpu, wall;
  for (const Frame& f : frames) {
    cpu.push_back(f.cpu);
    wall.push_back(f.wall);
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  auto percentile99 = [](std::vector<double> v) {
    std::size_t at = v.size() * 99 / 100;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
  };
  const auto worstCpu = std::max_element(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.cpu < b.cpu; });
  const auto worstWall = std::max_element(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.wall < b.wall; });
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["columns"] = columns;
  state.counters["teleports"] = teleports;
  state.counters["frame_syncs"] = static_cast<double>(frameSyncs);
  state.counters["frame_waits_ms"] = frameWaitsMs;
  state.counters["median_cpu_ms"] = median(cpu);
  state.counters["p99_cpu_ms"] = percentile99(cpu);
  state.counters["worst_cpu_ms"] = worstCpu->cpu;
  state.counters["median_wall_ms"] = median(wall);
  state.counters["p99_wall_ms"] = percentile99(wall);
  state.counters["worst_wall_ms"] = worstWall->wall;
  state.SetLabel("slowest (cpu): " + worstCpu->what + "; slowest (wall): " + worstWall->what);
  // Every frame above 4 ms of processor time, 8 ms of wall time or any wait
  // for the writer, for a closer look.
  if (const char* path = std::getenv("STONEWICK_WALK_FRAMES")) {
    std::ofstream out(path, std::ios::app);
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (frames[i].cpu > 4 || frames[i].wall > 8 || frames[i].waits > 0) {
        out << i << " cpu " << frames[i].cpu << " wall " << frames[i].wall << " waits " << frames[i].waits << " "
            << frames[i].what << "\n";
      }
    }
  }
}
BENCHMARK(BM_WalkIntoNewLand)
    ->Args({2000, 1})
    ->Args({2000, 0})
    ->ArgNames({"columns", "driver"})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
