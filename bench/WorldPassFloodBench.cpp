// The game scene's world pass over a cave of 60 by 40 cells in view, the
// player standing on its roof, once dry (the plain frame) and once while a
// lake in its top rows pours down and fills it: up to 2,400 liquid cells
// falling, spreading and asking for their chunks to be saved and redrawn,
// every one of them examined in every frame. The frames are a quarter of a
// second of play each, so that the liquids' rules run in every one of them:
// at 60 frames a second these are the frames in which the water moves.
//
// The flood is laid again (outside the timing) once it has filled the cave,
// so every timed frame is one of a flooding cave. Against the stub GL table:
// the figure is the pass's own work.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchGL.h"
#include "BenchGameScene.h"
#include "BenchStorage.h"
#include "orvane/LocalStorage.h"
#include "orvane/Random.h"
#include "orvane/Renderer.h"
#include "world/Region.h"
#include "world/World.h"

namespace {

using orvane::Value;

constexpr int kLeft = 0, kRight = 59, kBottom = 150, kTop = 189, kLake = 186;
// Frames the lake needs to fill the cave below it.
constexpr int kFloodFrames = kLake - kBottom + 2;

// The cave with its stone shell and the floor the player stands on; with a
// lake, its top rows are water that has not yet moved.
void layCave(World& world, bool lake) {
  for (int x = kLeft - 1; x <= kRight + 1; ++x) {
    for (int y = kBottom - 1; y <= kTop + 2; ++y) {
      const bool shell = x < kLeft || x > kRight || y < kBottom || y > kTop;
      world.setFG(x, y, shell ? "stone" : lake && y >= kLake ? "water" : "air", false);
    }
  }
}

int liquidCells(World& world) {
  int n = 0;
  for (int x = kLeft; x <= kRight; ++x) {
    for (int y = kBottom; y <= kTop; ++y) n += world.getFG(x, y).name() == "water" ? 1 : 0;
  }
  return n;
}

void worldPassFlood(benchmark::State& state) {
  const bool flooding = state.range(0) != 0;
  benchContext(state, false);
  BenchStorage::get();
  orvane::Renderer::reset();
  orvane::Renderer::globalInitialize();
  loadBenchTables();
  orvane::Random::seed(1);
  {
    Main main;
    setUpBenchGameRoot(main, 1200, 1200, 0.25, 30);
    auto world = World::fromNew("flood", std::make_shared<orvane::LocalStorage>("/Stonewick2/saves/flood/data", "/"),
                                20231, "survival");
    World::currentGame = world;
    for (double column : {-150.0, 0.0, 150.0}) {
      Region* region = world->getRegion(column);
      region->generated = true;
      region->genStage = 100;
    }
    Value player = world->mobs.get("char");
    player.set("x", 30.5);
    player.set("y", kTop + 3.0);
    layCave(*world, flooding);

    std::shared_ptr<orvane::Scene> target;
    auto game = makeBenchGameScene(world, target);
    // The pointer at the bottom of the window: the view at zoom 1 leans down
    // from the player over the whole cave, where the camera rests.
    main.mouse = orvane::Point(Main::screenWidth * 0.5, Main::screenHeight);
    game->camX = -30.5;
    game->camY = -(kTop + 3.0) - (30 - Main::screenHeight / 8.0) / 16;

    // The game's logic moves game time on before the pass runs the rules.
    auto frame = [&] {
      world->gameTime += main.timeDelta;
      benchWorldPassFrame(main, *target, *game);
    };
    // Every chunk in view drawn and lit.
    for (int i = 0; i < 3; ++i) frame();
    if (flooding) layCave(*world, true);

    int frames = 0;
    for (auto _ : state) {
      if (flooding && frames == kFloodFrames) {
        state.PauseTiming();
        layCave(*world, true);
        frames = 0;
        state.ResumeTiming();
      }
      frame();
      ++frames;
    }
    state.counters["liquid_cells"] = liquidCells(*world);
    state.counters["chunks"] = static_cast<double>(world->loadedChunks.size());
    dropBenchGameScene(game);
    world->close();
    World::currentGame.reset();
  }
}

BENCHMARK(worldPassFlood)->Name("BM_WorldPassCave")->ArgName("flooding")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
