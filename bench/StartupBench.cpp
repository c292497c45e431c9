// What a cold start costs before the first frame of the menu, in the parts
// that run without a window: reading the asset manifest, loading a
// translation over English with the content tables rebuilt each time, the
// settings read with the world list, and a stored texture pack restored from
// its Base64 text (the largest thing in the settings file). The atlas build
// and the first drawn frame need a window and are timed by the end-to-end
// start (tests/e2e/startup.sh prints it).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchStorage.h"
#include "app/Base64.h"
#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/ManifestResources.h"
#include "app/Textures.h"
#include "content/BlockInfo.h"
#include "content/CraftingRecipes.h"
#include "content/ObjectInfo.h"
#include "orvane/Image.h"
#include "orvane/LocalStorage.h"

namespace {

class Setting {
 public:
  Setting() {
    BenchStorage::get();
    if (Language::tableRebuilds.empty()) {
      Language::addTableRebuild(BlockInfo::initBlockData);
      Language::addTableRebuild(ObjectInfo::initObjectData);
    }
  }
  ~Setting() {
    GlobalSave::reset();
  }
};

void BM_ManifestInit(benchmark::State& state) {
  Setting setting;
  for (auto _ : state) {
    ManifestResources::init(orvane::Value());
    benchmark::DoNotOptimize(ManifestResources::getLibrary("default"));
  }
}
BENCHMARK(BM_ManifestInit)->Unit(benchmark::kMicrosecond);

// English at start, then the stored language (English again and German):
// three file loads and three rebuilds of the block and object tables, then
// the tables and recipes of the start itself.
void BM_LanguageAndTables(benchmark::State& state) {
  Setting setting;
  for (auto _ : state) {
    Language::initLanguage();
    Language::loadByCode("de");
    BlockInfo::initBlockData();
    ObjectInfo::initObjectData();
    CraftingRecipes::initRecipes();
  }
}
BENCHMARK(BM_LanguageAndTables)->Unit(benchmark::kMillisecond);

// The settings read at start with 50 worlds listed and a stored pack.
void BM_LoadSettingsWithTexturePack(benchmark::State& state) {
  Setting setting;
  Language::initLanguage();
  GlobalSave::loadSettings();
  for (int i = 0; i < 50; ++i) {
    orvane::Value record = orvane::Value::map({{"date", 1.0e12 + i}, {"name", "world_" + std::to_string(i)}});
    GlobalSave::saveList.set("world_" + std::to_string(i), std::make_shared<SaveFileMeta>(record));
  }
  GlobalSave::saveSaveList();
  GlobalSave::saveTexturePack(std::make_shared<orvane::Image>(512, 256, 0xFF336699u));
  for (auto _ : state) {
    GlobalSave::reset();
    Textures::inputTextures.clear();
    GlobalSave::loadSettings();
    benchmark::DoNotOptimize(Textures::inputTextures.size());
  }
  Textures::inputTextures.clear();
}
BENCHMARK(BM_LoadSettingsWithTexturePack)->Unit(benchmark::kMillisecond);

void BM_TexturePackBase64(benchmark::State& state) {
  std::vector<std::uint8_t> pixels(GlobalSave::kTexturePackBytes, 0x5A);
  std::string text = Base64::encode(pixels);
  for (auto _ : state) {
    auto decoded = Base64::decode(text);
    benchmark::DoNotOptimize(decoded);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TexturePackBase64)->Unit(benchmark::kMicrosecond);

}  // namespace
