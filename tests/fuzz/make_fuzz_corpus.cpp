// Writes the seed corpora of the chunk, region, settings, language and
// texture-pack targets with the game's own code: a small world built and
// saved as the game saves it, settings saved by the settings store, the
// game's own language files and packs written by its PNG encoder. Run once
// from the repository after changing a format:
//
//   cmake --build build-fuzz --target make_fuzz_corpus && build-fuzz/make_fuzz_corpus .
//
// It replaces the files it writes and leaves the other corpora alone.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FuzzChunks.h"
#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/SaveFileMeta.h"
#include "app/TexturePackFile.h"
#include "content/BlockInfo.h"
#include "content/ObjectInfo.h"
#include "orvane/LocalStorage.h"
#include "orvane/Serializer.h"
#include "orvane/platform/EmbeddedFiles.h"
#include "orvane/platform/PixelBuffer.h"
#include "orvane/platform/Png.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace fs = std::filesystem;
using orvane::Value;
using orvane::platform::PixelBuffer;

namespace {

fs::path repo;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& target, const std::string& name, std::string_view content) {
  fs::path path = repo / "tests/fuzz/corpus" / target / name;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
  std::printf("%s: %zu bytes\n", path.string().c_str(), content.size());
}

// The language files as the game embeds them, and the tables built from them.
void loadGameLanguages() {
  static std::vector<std::pair<std::string, std::string>> held;
  static std::vector<orvane::platform::EmbeddedFile> files;
  held.reserve(4);
  files.reserve(4);
  for (const char* code : {"en-US", "de", "es-MX", "pt-BR"}) {
    std::string path = std::string("assets/languages/") + code + ".json";
    held.emplace_back(path, readFile(repo / path));
    files.push_back({held.back().first.c_str(), reinterpret_cast<const unsigned char*>(held.back().second.data()),
                     held.back().second.size()});
  }
  orvane::platform::EmbeddedFiles::add(files.data(), files.size());
  Language::addTableRebuild(BlockInfo::initBlockData);
  Language::addTableRebuild(ObjectInfo::initObjectData);
  Language::initLanguage();
}

// A small world: cells with and without data on both layers, a light, and an
// entity of each kind in region 0, plus a region with its generation facts
// and one stone. The region files are the region corpus; their chunk records
// the chunk corpus.
void world(const fuzz::Storage& storage) {
  auto w = World::fromNew("corpus", std::make_shared<orvane::LocalStorage>("/Stonewick2/saves/corpus/data", "/"),
                          1234, "survival");
  Region* region = w->getRegion(0);
  // The chunk target reads every record in a region with this registry.
  for (const char* id : fuzz::chunkRegistry()) region->registryIndex(BlockId(id));
  for (int x = 0; x < 12; ++x) {
    w->setFG(x, 200, x % 3 ? "dirt_grass" : "stone");
    w->setBG(x, 200, "dirt");
    w->setBG(x, 201, "stone");
  }
  w->setFG(3, 201, "wool");
  w->setDataFG(3, 201, "type", "red");
  w->setFG(5, 201, "door_wood_pine");
  w->setDataFG(5, 201, "orientation", "right");
  w->setDataBG(6, 201, "player", true);
  w->setFG(9, 202, "water");
  w->setFG(7, 205, "torch");
  w->setLight(7, 205);
  w->newMob(fuzz::kChunkMob, "zombie", "zombie", 4.5, 202);
  w->addDropEntity("gold_ore", 2, 10.5, 202, 0.25, -1.5, 0.75, std::string(fuzz::kChunkDrop).substr(4));
  w->addObject("campfire", 14, 201, {}, std::string(fuzz::kChunkObject).substr(6));

  Region* generated = w->getRegion(-150);
  generated->generated = true;
  generated->genStage = 7;
  generated->biome = Value::array({"forest", "desert"});
  generated->startHeight = 230;
  generated->biomeSpot = -80;
  w->setFG(-100, 240, "stone");
  generated->needsSave = true;
  w->saveAll();

  for (const char* rx : {"0", "-1"}) {
    std::string text = readFile(storage.path(std::string("Stonewick2/saves/corpus/") + rx));
    writeFile("RegionFuzz", std::string("region") + rx, text);
  }
  orvane::LocalStorage stored("/Stonewick2/saves/corpus/0", "/");
  stored.removeSaveOnExitListener();
  // The chunks around the built ones were made empty by the redraws: one of
  // them is enough.
  bool emptyWritten = false;
  for (const auto& [cx, column] : stored.data.get("worldChunks").asMap()) {
    for (const auto& [cy, record] : column.asMap()) {
      bool empty = record.get("b").isNull() && record.get("l").isNull() && record.get("e").isNull();
      if (empty && emptyWritten) continue;
      emptyWritten = emptyWritten || empty;
      writeFile("ChunkRecordFuzz", empty ? "empty" : "chunk" + cx + "-" + cy, orvane::Serializer::write(record));
    }
  }
  w->close();
}

// The settings with the world list, once as a new player has them and once
// with every setting changed.
void settings(const fuzz::Storage& storage) {
  GlobalSave::reset();
  GlobalSave::loadSettings();
  GlobalSave::saveList.set("corpus", std::make_shared<SaveFileMeta>(Value::map({{"date", 1700000000000.0},
                                                                                  {"dateCreated", 1690000000000.0},
                                                                                  {"createdVersion", "0.8.0"},
                                                                                  {"lastOpenedVersion", "0.8.1"},
                                                                                  {"name", "corpus"},
                                                                                  {"visibleName", "Corpus world"},
                                                                                  {"type", "survival"},
                                                                                  {"seed", 1234}})));
  GlobalSave::saveList.set("Second_2", std::make_shared<SaveFileMeta>(Value::map({{"date", 1710000000000.0},
                                                                                   {"name", "Second_2"},
                                                                                   {"visibleName", "Zweite Welt"},
                                                                                   {"type", "creative"},
                                                                                   {"seed", -77}})));
  GlobalSave::saveSettings();
  GlobalSave::saveSaveList();
  writeFile("SettingsFuzz", "defaults", readFile(storage.path("Stonewick2/Settings")));

  GlobalSave::pixelLightingFactor = 8;
  GlobalSave::blockBorders = false;
  GlobalSave::particleQuality = 5;
  GlobalSave::mouseBlockBehavior = 3;
  Language::loadByCode("de");
  GlobalSave::fpsLimit = 60;
  GlobalSave::saveSettings();
  writeFile("SettingsFuzz", "changed", readFile(storage.path("Stonewick2/Settings")));
  GlobalSave::reset();
}

void languages() {
  for (const char* code : {"en-US", "de"}) {
    writeFile("LanguageFuzz", code, readFile(repo / "assets/languages" / (std::string(code) + ".json")));
  }
}

// Packs of cells in a few colours, as a player's pack would be drawn, and one
// of the wrong size.
void packs() {
  auto pack = [](std::uint32_t width, std::uint32_t height) {
    PixelBuffer pixels(width, height);
    const std::uint32_t colours[] = {0xFF6B4A2Bu, 0xFF7F7F7Fu, 0xFF3C8A2Eu, 0x80FFFFFFu, 0x00000000u};
    for (std::uint32_t y = 0; y < height; y += 16) {
      for (std::uint32_t x = 0; x < width; x += 16) {
        pixels.fillRect({static_cast<double>(x), static_cast<double>(y), 16, 16}, colours[(x / 16 + y / 16 * 3) % 5]);
      }
    }
    pixels.fillRect({1, 1, 3, 2}, 0xFFFF0000u);
    return orvane::platform::Png::encode(pixels);
  };
  auto text = [](const std::vector<std::uint8_t>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  writeFile("TexturePackFuzz", "pack", text(pack(TexturePackFile::kWidth, TexturePackFile::kHeight)));
  writeFile("TexturePackFuzz", "wrong-size", text(pack(48, 32)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <repository>\n", argv[0]);
    return 2;
  }
  repo = argv[1];
  fuzz::quietLog();
  fuzz::Storage storage;
  loadGameLanguages();
  world(storage);
  settings(storage);
  languages();
  packs();
  return 0;
}
