// A frame of quad-pool drawing as the world and the interface do it: free
// every slot, refill 10,000 quads that all moved, blank the rest, then upload
// and draw the pool in one call. Measured without GL (the pool's own work),
// with the upload and draw submitted, and waiting for the driver to finish.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchGL.h"
#include "orvane/Image.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/platform/OffscreenGL.h"

namespace {

using orvane::QuadPoolEntity;

constexpr int kQuads = 10000;

std::shared_ptr<orvane::Image> atlas() {
  auto image = std::make_shared<orvane::Image>(64, 64);
  for (int i = 0; i < 64; ++i) image->setPixel(i, i, 0xFFFFFFFFu);
  return image;
}

void fill(QuadPoolEntity& pool, int frame) {
  pool.clearPool();
  QuadPoolEntity::Quad quad;
  quad.clipSize = orvane::Point(16, 16);
  for (int i = 0; i < kQuads; ++i) {
    quad.position = orvane::Vector3((i % 100) * 8 + frame % 8, (i / 100) * 4, 0);
    quad.clipPosition = orvane::Point((i % 4) * 16, ((i + frame) % 4) * 16);
    pool.addQuad(quad);
  }
  pool.resetUnusedQuads();
}

void BM_QuadPoolRefill(benchmark::State& state) {
  QuadPoolEntity pool(atlas());
  int frame = 0;
  fill(pool, frame++);
  for (auto _ : state) {
    fill(pool, frame++);
    benchmark::DoNotOptimize(pool.mesh->getVertices()->data());
  }
  state.counters["quads"] = kQuads;
}
BENCHMARK(BM_QuadPoolRefill)->Unit(benchmark::kMicrosecond);

// `withDriver` false runs the same frame against the stub GL table: every
// engine step (refill, conversion for upload, the entity's draw sequence)
// without the driver's own work.
void frameBenchmark(benchmark::State& state, bool withDriver, bool waitForDriver) {
  std::unique_ptr<orvane::platform::OffscreenGL> context = benchContext(state, withDriver);
  if (state.error_occurred()) return;
  orvane::Renderer::reset();
  orvane::Renderer::globalInitialize();
  {
    auto scene = std::make_shared<orvane::Scene>(1, 1);
    scene->setup2D(800, 500, orvane::Color(0xFF000000u));
    auto pool = std::make_shared<QuadPoolEntity>(atlas());
    int frame = 0;
    fill(*pool, frame++);
    scene->draw(pool);
    scene->render();
    if (context) context->finish();
    double calls = 0;
    for (auto _ : state) {
      orvane::Renderer::resetCallCount();
      fill(*pool, frame++);
      scene->clear();
      scene->draw(pool);
      scene->render();
      if (waitForDriver) context->finish();
      calls += orvane::Renderer::callCount;
    }
    state.counters["draw_calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
    state.counters["quads"] = kQuads;
  }
  if (context) context->finish();
}

void BM_QuadPoolFrameEngineOnly(benchmark::State& state) { frameBenchmark(state, false, false); }
BENCHMARK(BM_QuadPoolFrameEngineOnly)->Unit(benchmark::kMicrosecond);

void BM_QuadPoolFrame(benchmark::State& state) { frameBenchmark(state, true, false); }
BENCHMARK(BM_QuadPoolFrame)->Unit(benchmark::kMicrosecond);

void BM_QuadPoolFrameFinished(benchmark::State& state) { frameBenchmark(state, true, true); }
BENCHMARK(BM_QuadPoolFrameFinished)->Unit(benchmark::kMicrosecond);

}  // namespace
