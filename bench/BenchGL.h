#pragma once

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <memory>

#include "orvane/platform/OffscreenGL.h"

// The offscreen context a benchmark draws with when the driver is to take
// the calls; none runs them against the stub GL table. A context that
// cannot be made skips the benchmark: check `state.error_occurred()`.
inline std::unique_ptr<orvane::platform::OffscreenGL> benchContext(benchmark::State& state, bool withDriver,
                                                                   int width = 64, int height = 64) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!withDriver) return nullptr;
  auto context = std::make_unique<orvane::platform::OffscreenGL>(width, height);
  if (!context->ok()) {
    state.SkipWithError(context->error().c_str());
    return nullptr;
  }
  return context;
}
