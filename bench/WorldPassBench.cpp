// The game scene's world pass, once a frame, over a world generated from a
// seed, standing at its spawn point: the chunks in view with their images
// and light, the placed objects, the cursor and the player, with two fixed
// steps a frame (60 frames a second). The chunks are drawn and lit before
// the timing, so the figure is a steady frame's.
//
// Two ways: against the stub GL table (the pass's own work, the foreground
// target's draw sequence included) and with the offscreen driver taking the
// calls.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "BenchGL.h"
#include "BenchGameScene.h"
#include "BenchStorage.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "app/Textures.h"
#include "content/BlockInfo.h"
#include "content/ObjectInfo.h"
#include "lighting/Lighting.h"
#include "orvane/Color.h"
#include "orvane/Entity.h"
#include "orvane/Geom.h"
#include "orvane/Image.h"
#include "orvane/LocalStorage.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Random.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/platform/OffscreenGL.h"
#include "orvane/shader/BasicTexture.h"
#include "scenes/Scene_Game.h"
#include "world/Region.h"
#include "world/World.h"

namespace {

using orvane::Value;

// The tables, the atlas's entries (nothing drawn into it) and a world whose
// two regions around the spawn point are generated, once for the run.
std::shared_ptr<World> generatedWorld() {
  static std::shared_ptr<World> world = [] {
    BenchStorage::get();
    loadBenchTables();
    auto made =
        World::fromNew("worldpass", std::make_shared<orvane::LocalStorage>("/Stonewick2/saves/worldpass/data", "/"),
                       20231, "survival");
    World::currentGame = made;
    for (double column : {-150.0, 0.0}) {
      Region* region = made->getRegion(column);
      while (!region->generated) region->generate();
    }
    Value player = made->mobs.get("char");
    player.set("x", 0.5);
    player.set("y", made->getFGHeight(0).value_or(0));
    made->weatherAndTime.timeOfDay = 25;
    return made;
  }();
  return world;
}

void worldPass(benchmark::State& state, bool withDriver) {
  std::unique_ptr<orvane::platform::OffscreenGL> context = benchContext(state, withDriver);
  if (state.error_occurred()) return;
  orvane::Renderer::reset();
  orvane::Renderer::globalInitialize();
  std::shared_ptr<World> world = generatedWorld();
  orvane::Random::seed(1);
  {
    Main main;
    setUpBenchGameRoot(main, 900, 360, 1.0 / 60, 2);
    std::shared_ptr<orvane::Scene> target;
    auto game = makeBenchGameScene(world, target);
    // Every chunk is drawn again with the pools of this run's atlas.
    world->resetChunks();
    Value player = world->mobs.get("char");
    game->camX = -player.get("x").toNumber();
    game->camY = -player.get("y").toNumber();

    auto frame = [&] { benchWorldPassFrame(main, *target, *game); };
    // Every chunk in view drawn and lit.
    for (int i = 0; i < 3; ++i) frame();
    if (context) context->finish();
    for (auto _ : state) {
      frame();
      if (context) context->finish();
    }
    state.counters["chunks"] = static_cast<double>(world->loadedChunks.size());
    state.counters["sprites"] = game->objectEntity->numQuads;
    state.counters["spawn_row"] = player.get("y").toNumber();
    state.counters["objects"] = static_cast<double>(world->objects.size());
    dropBenchGameScene(game);
  }
  if (context) context->finish();
}

void BM_WorldPassEngineOnly(benchmark::State& state) { worldPass(state, false); }
BENCHMARK(BM_WorldPassEngineOnly)->Unit(benchmark::kMicrosecond);

void BM_WorldPass(benchmark::State& state) { worldPass(state, true); }
BENCHMARK(BM_WorldPass)->Unit(benchmark::kMicrosecond);

}  // namespace
