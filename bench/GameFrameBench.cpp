// What a player's frame costs and how long a new world takes to enter, with
// the game root run as the program runs it: the engine's frame (both engine
// scenes cleared, the game's loop, the TICK event, the scene rendered and
// composited into a 900 by 360 window) around the game's own logic and
// render. The embedded images and the atlas are loaded as at start, the
// settings are the defaults; only the start-up screen and the menu are left
// out. The clock is pinned to 60 frames a second, so every frame takes the
// two fixed steps a frame at that rate takes.
//
// The frame is measured in CPU time of this thread: the game's work and the
// submission of its draw calls, not the GPU's. Compare BM_EngineFrame* (the
// engine with a game that draws nothing).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "BenchGL.h"
#include "BenchGameRoot.h"
#include "BenchStorage.h"
#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/Textures.h"
#include "lighting/Lighting.h"
#include "orvane/AssetManager.h"
#include "orvane/LocalStorage.h"
#include "orvane/Orvane.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Random.h"
#include "orvane/Renderer.h"
#include "orvane/platform/Application.h"
#include "orvane/platform/Clock.h"
#include "orvane/platform/MainThreadQueue.h"
#include "orvane/platform/OffscreenGL.h"
#include "scenes/Scene_Game.h"
#include "scenes/Scene_Loading.h"
#include "world/Region.h"
#include "world/SavePaths.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 360;
constexpr std::int32_t kSeed = 1234;

// The game root in its running state, its frames driven by hand.
class RunningGame {
 public:
  RunningGame(benchmark::State& state, bool withDriver) {
    BenchStorage::get();
    context_ = benchContext(state, withDriver, kWidth, kHeight);
    if (state.error_occurred()) return;
    orvane::Renderer::reset();
    orvane::Random::seed(1);
    previousClock_ = orvane::platform::Clock::setSource([this] { return static_cast<std::int32_t>(clock_); });
    main.setMeta("company", "Quenbrook");
    main.setMeta("file", "Stonewick 2");
    // Default settings, whatever another benchmark of the run stored.
    orvane::LocalStorage settings(SavePaths::settingsName(), SavePaths::gameFolder());
    settings.data = orvane::Value::map();
    settings.save();
    main.setWindow(&window_);
    // No start-up screen: straight from the set-up to the game's frames.
    main.splash.reset();
    main.onPreloadComplete();
    renderContext_.gl = true;
    ready_ = runUntil([this] { return main.orvaneFrame == "run"; }) &&
             runUntil([] { return Textures::state != TextureLoadingState::LOADING_IMAGES || Textures::texturePackCheckImages(); });
    ready_ = ready_ && Textures::get("char01") != nullptr;
    if (!ready_) state.SkipWithError("the game did not start with its atlas");
  }

  ~RunningGame() {
    main.currentScene.reset();
    main.loadingScene.reset();
    if (main.gameScene) {
      main.gameScene->destroy();
      main.gameScene.reset();
    }
    if (World::currentGame) World::currentGame->close();
    World::currentGame.reset();
    forgetGameRoot();
    main.setWindow(nullptr);
    orvane::platform::Clock::setSource(previousClock_);
    orvane::Orvane::gl = false;
    if (context_) context_->finish();
  }

  bool ready() const { return ready_; }

  // Waits until the driver has drawn every frame submitted so far.
  void finishDrawing() {
    if (context_) context_->finish();
  }

  // One frame of the program, 1/60 s after the last.
  void frame() {
    clock_ += 1000.0 / 60;
    main.render(renderContext_);
    orvane::platform::MainThreadQueue::instance().drain();
  }

  // A new world of the seed, as the menu makes one before the loading scene.
  // Its name is new in the whole run: a name used before would find that
  // world's regions already generated in the storage folder.
  std::shared_ptr<World> newWorld(const std::string& prefix) {
    static int made = 0;
    const std::string name = prefix + std::to_string(made++);
    auto world = World::fromNew(name, std::make_shared<orvane::LocalStorage>("/Stonewick2/saves/" + name + "/data", "/"),
                                kSeed, "survival");
    World::currentGame = world;
    return world;
  }

  Main main;

 private:
  // Frames (and the loader's results) until the condition holds; false
  // after a minute.
  template <class Condition>
  bool runUntil(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (main.orvaneFrame != "run") main.render(renderContext_);
      orvane::platform::MainThreadQueue::instance().drainWaiting(std::chrono::milliseconds(5));
      clock_ += 1000.0 / 60;
    }
    return true;
  }

  std::unique_ptr<orvane::platform::OffscreenGL> context_;
  BenchWindow window_{kWidth, kHeight};
  orvane::platform::RenderContext renderContext_;
  orvane::platform::Clock::Source previousClock_;
  double clock_ = 1000;
  bool ready_ = false;
};

// What the measured frames have beside the plain view.
enum class Beside { Nothing, OpenInventory, Drops };

// A steady frame of play at the spawn of a new world: the regions around
// the view generated, the camera settled, every chunk in view drawn and lit.
// The pointer rests off the centre, so the view is at zoom 1 (the most
// chunks).
void gameFrame(benchmark::State& state, bool withDriver, Beside beside = Beside::Nothing, int drops = 200) {
  RunningGame game(state, withDriver);
  if (!game.ready()) return;
  std::shared_ptr<World> world = game.newWorld("frame");
  for (int column : {-300, -150, 0, 150, -450, 300}) {
    Region* region = world->getRegion(column);
    while (!region->generated) region->generate();
  }
  std::shared_ptr<scenes::Scene_Game> scene = game.main.playWorld(game.main.scene, world);
  scene->enterWorld(false, 0.0, std::nullopt);
  game.main.onMouseMove(kWidth * 0.9, kHeight * 0.5);
  if (beside == Beside::OpenInventory) {
    // A full inventory of mixed stacks, every slot drawn with its count.
    const char* kinds[] = {"dirt", "stone", "coal", "wood_pine", "torch", "sand", "pickaxe_wood", "chest"};
    for (std::size_t i = 0; i < world->inventory.size(); ++i) world->inventory[i] = Item(kinds[i % 8], 1 + i % 5);
    scene->showInventory(scenes::INVENTORY_TYPE::MAIN, "");
  } else if (beside == Beside::Drops) {
    // Drops in view, out of the player's reach: they fall, settle and bob,
    // and each is stepped and drawn every frame. Past 200, a heap of them
    // lies in each place, as many as an edited file may hold.
    for (int i = 0; i < drops; ++i) {
      const double x = 4 + (i % 40) * 0.5;
      world->addDropEntity("dirt", 1, x,
                           world->getFGHeight(static_cast<std::int32_t>(x)).value_or(200) + 1 + (i / 40) % 5,
                           0, 0, (i % 10) / 10.0);
    }
  }
  // Enough for the camera to glide onto the player and every chunk in view
  // to be drawn and lit; the driver then starts the measured frames idle.
  for (int i = 0; i < 40; ++i) game.frame();
  game.finishDrawing();
  if (scene->initialLoadingWorld || !world->toGenerate.empty()) {
    state.SkipWithError("the world is still loading");
    return;
  }
  double calls = 0;
  double steps = 0;
  for (auto _ : state) {
    game.frame();
    calls += orvane::Renderer::callCount;
    steps += game.main.performCount;
  }
  state.counters["draw_calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
  state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
  state.counters["chunks"] = static_cast<double>(world->loadedChunks.size());
  state.counters["zoom"] = scene->screenZoom;
  state.counters["sprites"] = scene->objectEntity->numQuads;
}

void BM_GameFrameEngineOnly(benchmark::State& state) { gameFrame(state, false); }
BENCHMARK(BM_GameFrameEngineOnly)->Unit(benchmark::kMicrosecond);

void BM_GameFrame(benchmark::State& state) { gameFrame(state, true); }
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_GameFrameInventoryOpen(benchmark::State& state) { gameFrame(state, true, Beside::OpenInventory); }
BENCHMARK(BM_GameFrameInventoryOpen)->Unit(benchmark::kMicrosecond);

void BM_GameFrame200Drops(benchmark::State& state) { gameFrame(state, true, Beside::Drops); }
BENCHMARK(BM_GameFrame200Drops)->Unit(benchmark::kMicrosecond);

void BM_GameFrame50000Drops(benchmark::State& state) { gameFrame(state, true, Beside::Drops, 50000); }
BENCHMARK(BM_GameFrame50000Drops)->Unit(benchmark::kMillisecond);

// From the loading scene made for a new world (the world itself is made
// before, as the menu does) to the game scene being the current one: the
// four start regions generated a step a frame with the progress drawn, the
// game scene made and the world placed and saved. Without vsync; a player
// at 60 frames a second waits at least frames / 60 seconds. One iteration
// keeps the short run short; --benchmark_repetitions gives more.
void BM_EnterNewWorld(benchmark::State& state) {
  RunningGame game(state, true);
  if (!game.ready()) return;
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.newWorld("enter");
    state.ResumeTiming();
    game.main.showLoadingScene(game.main.scene);
    while (game.main.currentScene != game.main.gameScene) {
      game.frame();
      ++frames;
    }
    state.PauseTiming();
    // The next world starts without a game scene, as the first one of a run.
    game.main.gameScene->destroy();
    game.main.gameScene.reset();
    World::currentGame->close();
    World::currentGame.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["s_at_60fps"] = benchmark::Counter(frames / 60, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EnterNewWorld)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
