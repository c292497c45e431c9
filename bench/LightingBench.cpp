// What drawing the world costs when something changes: baking one chunk's
// light map (the sky's rays from 144 blocks and the point lights nearby), at
// the surface and in a cave under a dozen blocks of rock, and rebuilding one
// chunk's quads.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchStorage.h"
#include "app/Language.h"
#include "app/Textures.h"
#include "content/BlockInfo.h"
#include "content/ObjectInfo.h"
#include "lighting/ChunkQuads.h"
#include "lighting/Lighting.h"
#include "lighting/WorldBlockReader.h"
#include "orvane/LocalStorage.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/platform/FileSystem.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace {

// The tables, a quiet log, a storage folder of the benchmark's own and a
// world: a grassy surface at row 200 with a pond and a tree, and a torch-lit
// cave below.
class Setting {
 public:
  Setting() {
    BenchStorage::get();
    Language::loadEnglish();
    BlockInfo::initBlockData();
    ObjectInfo::initObjectData();
    // Nothing another benchmark's world left there is read.
    orvane::platform::FileSystem::removeTree(orvane::LocalStorage::validatePath("/Stonewick2/saves/bench"));
    world = World::fromNew("bench", std::make_shared<orvane::LocalStorage>("/Stonewick2/saves/bench/data", "/"), 1,
                           "survival");
    build(*world);
    Lighting::init();
    // The atlas's entries laid out; nothing needs drawing into it here.
    std::ifstream in(std::string(STONEWICK_SOURCE_DIR) + "/assets/images/textures.json");
    Textures::texturePackJson = nlohmann::ordered_json::parse(in);
    Textures::placeTextures();
  }
  ~Setting() {
    world->close();
  }

  std::shared_ptr<World> world;

 private:
  static void fill(World& w, int x0, int y0, int x1, int y1, const char* fg, const char* bg) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        w.setFG(x, y, fg, false);
        w.setBG(x, y, bg, false);
      }
    }
  }
  static void build(World& w) {
    fill(w, 0, 150, 149, 194, "stone", "stone");
    fill(w, 0, 195, 149, 198, "dirt", "dirt");
    fill(w, 0, 199, 149, 199, "dirt_grass", "dirt");
    // A cave with torches on its floor.
    fill(w, 40, 180, 70, 187, "air", "stone");
    for (int x = 42; x <= 68; x += 6) w.setFG(x, 180, "torch", false);
    // A pond and a tree.
    fill(w, 72, 196, 80, 199, "water", "dirt");
    fill(w, 30, 200, 30, 206, "wood_pine", "air");
    fill(w, 28, 203, 32, 208, "leaves_pine", "air");
    fill(w, 30, 203, 30, 206, "wood_pine", "air");
  }

};

Setting& setting() {
  static Setting s;
  return s;
}

void bake(benchmark::State& state, int cx, int cy, double timeOfDay) {
  World& world = *setting().world;
  world.weatherAndTime.timeOfDay = timeOfDay;
  WorldChunk* chunk = world.createChunk(cx, cy);
  std::size_t lights = Lighting::getNearbyLights(world, *chunk).size();
  for (auto _ : state) {
    Lighting::renderChunk(*chunk, world);
    benchmark::ClobberMemory();
  }
  state.counters["lights"] = static_cast<double>(lights);
}

// The surface with the pond's edge, at noon: the sky only.
void BM_BakeSurfaceChunk(benchmark::State& state) { bake(state, 9, 24, 25); }
BENCHMARK(BM_BakeSurfaceChunk)->Unit(benchmark::kMicrosecond);

// The cave under the surface, in the evening: sky rays that pass through the
// rock and three torches.
void BM_BakeCaveChunk(benchmark::State& state) { bake(state, 6, 22, 40); }
BENCHMARK(BM_BakeCaveChunk)->Unit(benchmark::kMicrosecond);

// The block atlas's lookups, as chunk drawing makes them.
class AtlasTextures : public ChunkTextureSource {
 public:
  bool hasTexture(std::string_view id) override { return Textures::hasTexture(id); }
  orvane::Rectangle get(std::string_view id) override {
    const std::shared_ptr<orvane::Rectangle>& entry = Textures::get(id);
    return entry ? *entry : orvane::Rectangle();
  }
};

void BM_RebuildChunkQuads(benchmark::State& state) {
  World& world = *setting().world;
  AtlasTextures atlas;
  ChunkQuads::Options options;
  std::vector<ChunkQuad> quads;
  // A full chunk at the surface: grass over dirt and stone, the walls
  // behind the grass showing.
  for (auto _ : state) {
    WorldBlockReader blocks(world);
    ChunkQuads::build(blocks, 3, 24, atlas, options, quads);
    benchmark::DoNotOptimize(quads.data());
  }
  state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_RebuildChunkQuads)->Unit(benchmark::kMicrosecond);

// The same chunk drawn again as the game does it: the quads decided and
// filled into the chunk's two pools (their upload is the renderer's).
void BM_RebuildChunk(benchmark::State& state) {
  World& world = *setting().world;
  WorldChunk* chunk = world.createChunk(3, 24);
  chunk->render(world, false);
  for (auto _ : state) {
    chunk->render(world, false);
    benchmark::DoNotOptimize(chunk->imageDataFG->clip->data());
  }
  state.counters["quads"] = chunk->imageDataBG->numQuads + chunk->imageDataFG->numQuads;
}
BENCHMARK(BM_RebuildChunk)->Unit(benchmark::kMicrosecond);

}  // namespace
