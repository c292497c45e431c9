// Building the texture atlas from the built-in pack, as at start and at every
// texture-pack change: the placement of the 257 textures alone, and the whole
// build (placing, drawing, compositing, turning the atlas over) waited for
// until the driver has finished.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/Textures.h"
#include "orvane/AssetManager.h"
#include "orvane/Image.h"
#include "orvane/Renderer.h"
#include "orvane/platform/MainThreadQueue.h"
#include "orvane/platform/OffscreenGL.h"

namespace {

// The embedded description and its sheets, loaded the way the game loads them.
bool loadBuiltInPack() {
  Textures::texturePackInit();
  if (Textures::state != TextureLoadingState::LOADING_IMAGES) return false;
  // The sheets decode on worker threads, as slowly as a busy machine makes
  // them: only a fault outlasts a minute.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  auto loaded = [] {
    for (const auto& [name, image] : Textures::inputTextures)
      if (!image->imageLoaded) return false;
    return true;
  };
  while (!loaded() && std::chrono::steady_clock::now() < deadline) {
    orvane::platform::MainThreadQueue::instance().drainWaiting(std::chrono::milliseconds(20));
  }
  return loaded();
}

// The atlas's GL objects belong to the context of one benchmark.
void forgetAtlas() {
  Textures::textures.reset();
  Textures::texturesScene.reset();
  Textures::inputTextures.clear();
  orvane::AssetManager::images.clear();
}

void BM_AtlasPlacement(benchmark::State& state) {
  if (!loadBuiltInPack()) {
    state.SkipWithError("the built-in texture pack did not load");
    return;
  }
  for (auto _ : state) {
    Textures::placeTextures();
    benchmark::DoNotOptimize(Textures::texturesUnoccupied.size());
  }
  state.counters["cells"] = static_cast<double>(4096 - Textures::texturesUnoccupied.size());
  forgetAtlas();
}
BENCHMARK(BM_AtlasPlacement)->Unit(benchmark::kMicrosecond);

void BM_AtlasBuild(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  orvane::platform::OffscreenGL context(64, 64);
  if (!context.ok()) {
    state.SkipWithError(context.error().c_str());
    return;
  }
  orvane::Renderer::reset();
  orvane::Renderer::globalInitialize();
  if (!loadBuiltInPack()) {
    state.SkipWithError("the built-in texture pack did not load");
    forgetAtlas();
    return;
  }
  Textures::texturePackProcess();  // the sheets' first upload is not a rebuild's work
  context.finish();
  for (auto _ : state) {
    Textures::texturePackProcess();
    context.finish();
  }
  state.counters["textures"] = static_cast<double>(Textures::blockTextureMap.size());
  forgetAtlas();
}
BENCHMARK(BM_AtlasBuild)->Unit(benchmark::kMillisecond);

}  // namespace
