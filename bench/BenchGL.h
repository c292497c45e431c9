#pragma once

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "orvane/platform/OffscreenGL.h"
#include "orvane/platform/Window.h"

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

// The offscreen context's framebuffer as the application's window: fixed at
// its size, no vsync, nothing shown; the frame rate it reports is the one
// given.
class BenchWindow : public orvane::platform::Window {
 public:
  BenchWindow(int width, int height, double frameRate = 0) : width_(width), height_(height), frameRate_(frameRate) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  void resize(int, int) override {}
  double frameRate() const override { return frameRate_; }
  void setFrameRate(double) override {}
  bool fullscreen() const override { return false; }
  void setFullscreen(bool) override {}
  bool maximized() const override { return false; }
  void setMaximized(bool) override {}
  void setCursor(orvane::platform::Cursor) override {}
  void setTextInputEnabled(bool) override {}
  bool textInputEnabled() const override { return false; }
  void alert(const std::string&, const std::string&) override {}
  void cancelMouseUp() override {}
  void close() override {}

 private:
  int width_;
  int height_;
  double frameRate_;
};
