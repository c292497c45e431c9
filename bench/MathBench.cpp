// Per-frame transform work: every entity rebuilds its model matrix, every
// sprite of the game scene goes through the quad-corner helper, and a scene's
// draw queue takes one binary insertion per entity.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "orvane/Geom.h"
#include "orvane/Matrix4.h"
#include "orvane/Sort.h"

namespace {

void BM_Matrix4Compose(benchmark::State& state) {
  orvane::Matrix4 m;
  double angle = 0;
  for (auto _ : state) {
    m.reset().translate(-8, -8).rotate2D(angle).scale2D(2).translate(450, 180, 0.5);
    angle += 0.001;
    benchmark::DoNotOptimize(m.values.data());
  }
}
BENCHMARK(BM_Matrix4Compose);

void BM_QuadMatrixHelper(benchmark::State& state) {
  orvane::Matrix4 m;
  m.translate(-8, -8).rotate2D(0.3).scale2D(2).translate(450, 180);
  orvane::Rectangle rect(0, 0, 16, 16);
  std::vector<double> target(18);
  for (auto _ : state) {
    orvane::Geom::quadMatrixHelper(rect, m, false, target);
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_QuadMatrixHelper);

void BM_SortInsertDrawQueue(benchmark::State& state) {
  std::mt19937 random(1);
  std::vector<int> layers(static_cast<std::size_t>(state.range(0)));
  for (int& layer : layers) layer = static_cast<int>(random() % 60);
  std::vector<int> queue;
  for (auto _ : state) {
    queue.clear();
    for (int layer : layers) orvane::Sort::insert(queue, layer, orvane::Sort::numeric, true);
    benchmark::DoNotOptimize(queue.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortInsertDrawQueue)->Arg(64)->Arg(512);

}  // namespace
