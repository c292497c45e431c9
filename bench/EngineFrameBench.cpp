// What the engine itself costs a frame, with a game root that draws nothing:
// the frame state machine, clearing the two engine scenes, the TICK event,
// rendering the empty engine scene and compositing it, letter-boxed, into a
// 1280 by 720 window, then the cursor and frame-rate bookkeeping. No vsync
// and no pacing: `render` is called in a loop on an offscreen context.
//
// Three ways: against the stub GL table (the engine's own work only), with
// the driver taking the calls, and waiting for the driver to finish them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGL.h"
#include "orvane/Color.h"
#include "orvane/Orvane.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/platform/Application.h"
#include "orvane/platform/OffscreenGL.h"

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

// The game's scene size and backdrop, fitted to the window; nothing drawn.
class EmptyGame : public orvane::Orvane {
 public:
  void initialize() override {
    scene->setup2D(900, 360, orvane::Color(0xFF011F2Du));
    viewportScale = 0;
  }
};

void engineFrame(benchmark::State& state, bool withDriver, bool waitForDriver) {
  std::unique_ptr<orvane::platform::OffscreenGL> context =
      benchContext(state, withDriver, kWindowWidth, kWindowHeight);
  if (state.error_occurred()) return;
  orvane::Renderer::reset();
  {
    BenchWindow window(kWindowWidth, kWindowHeight);
    EmptyGame game;
    game.setWindow(&window);
    game.onPreloadComplete();
    orvane::platform::RenderContext renderContext;
    renderContext.gl = true;
    while (game.orvaneFrame != "run") game.render(renderContext);
    game.render(renderContext);
    if (context) context->finish();
    double calls = 0;
    for (auto _ : state) {
      game.render(renderContext);
      if (waitForDriver) context->finish();
      calls += orvane::Renderer::callCount;
    }
    state.counters["draw_calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
    if (context) context->finish();
  }
  orvane::Orvane::gl = false;
}

void BM_EngineFrameEngineOnly(benchmark::State& state) { engineFrame(state, false, false); }
BENCHMARK(BM_EngineFrameEngineOnly)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& state) { engineFrame(state, true, false); }
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameFinished(benchmark::State& state) { engineFrame(state, true, true); }
BENCHMARK(BM_EngineFrameFinished)->Unit(benchmark::kMicrosecond);

}  // namespace
