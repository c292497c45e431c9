// Writes the seed corpora of the chunk, region, settings, language and
// texture-pack targets with the game's own code: a small world built and
// saved as the game saves it, settings saved by the settings store, the
// game's own language files and packs written by its PNG encoder. Run once
// from the repository after changing a format:
//
//   cmake --build build-fuzz --target make_fuzz_corpus && build-fuzz/make_fuzz_corpus .
//
// Given the world edit target's base world as well, it writes that target's
// later seeds (worldEditSeeds below), each from the edits it is to make: the
// bytes that pick them are found by reading candidates as the target reads
// an input. The base world's files come from the target itself:
//
//   WORLD_EDIT_BASE=/tmp/base build-fuzz/WorldEditFuzz -runs=0 tests/fuzz/corpus/WorldEditFuzz/none-creative
//   build-fuzz/make_fuzz_corpus . /tmp/base
//
// It replaces the files it writes and leaves the other corpora alone.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FuzzChunks.h"
#include "WorldEdits.h"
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
  // At once: the files are read back below.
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

// ---------------------------------------------------------------------------
// The world edit target's seeds for its edits of whole files, of the seed,
// of values nested too deep, of the world list and its entry's values, of
// texts and keys of control characters, of region files under another
// number and of lists 20,000 long, each named for what it edits, and a
// seed written by hand whose bytes came to edit something else. An edit is
// the target's row, the place it is to land on (a path of the target's,
// "*" standing for any one segment), the edit's row, and the bytes the edit
// reads after its row (a long name's size and letters).

struct WantedEdit {
  const char* target;
  const char* place;
  const char* edit;
  std::vector<std::uint8_t> more = {};
};

struct WorldEditSeed {
  const char* name;
  bool survival;
  std::vector<WantedEdit> edits;
};

const char* const kDataFile = "the data file";
const char* const kRegionFile = "a region's file";
const char* const kDataKey = "a key of the data file";
const char* const kListFile = "the world list's file";
const char* const kListName = "a name of the world's entry in the world list";
const char* const kListValue = "a value of the world's entry in the world list";
const char* const kListEntry = "the world's entry in the world list";
const char* const kControlText =
    "a text of control characters (a line break and a forged log line, ESC sequences, NUL, every byte below 0x20, "
    "DEL)";
const char* const kControlKey = "its key with control characters after it";
const char* const kManyMore = "20000 more (stacks after a list's last, copies of a drop or an object)";
const char* const kLongName = "a long name (300 bytes to 6 MB, the input picks)";
const char* const kMark = "a byte order mark in front";
const char* const kToTheLimit = "lists nested down to the reader's limit";
const char* const kOnePast = "lists nested one level past the reader's limit";
const char* const kFarPast = "lists nested 100000 levels deep";

const std::vector<WorldEditSeed>& worldEditSeeds() {
  // A long name's bytes: its size (300 B, 200 KB, 2 MB, 6 MB) and its
  // letters (words, letters of several bytes, one word, lines).
  static const std::vector<WorldEditSeed> seeds = {
      // Written by hand first, as a slot of a chest given a text.
      {"region-0-file-over-region-minus-1", false,
       {{kRegionFile, "region-1", "the file of the region on the right in its place"}}},
      {"survival-data-file-a-folder-holding-it", true, {{kDataFile, "data", "a folder in its place, holding the file"}}},
      {"data-file-a-named-pipe", false, {{kDataFile, "data", "a named pipe in its place"}}},
      {"survival-data-file-a-link-to-itself", true, {{kDataFile, "data", "a link to itself in its place"}}},
      {"data-file-a-link-to-dev-zero", false, {{kDataFile, "data", "a link to /dev/zero in its place"}}},
      {"survival-data-file-a-link-to-a-folder", true, {{kDataFile, "data", "a link to the world's folder in its place"}}},
      {"data-file-larger-than-any-save", false, {{kDataFile, "data", "a file larger than any save in its place"}}},
      {"survival-region-0-a-folder-holding-it", true,
       {{kRegionFile, "region0", "a folder in its place, holding the file"}}},
      {"region-minus-1-a-named-pipe", false, {{kRegionFile, "region-1", "a named pipe in its place"}}},
      {"survival-region-1-a-link-to-itself", true, {{kRegionFile, "region1", "a link to itself in its place"}}},
      {"region-minus-2-a-link-to-dev-zero", false, {{kRegionFile, "region-2", "a link to /dev/zero in its place"}}},
      {"survival-region-2-a-link-to-a-folder", true,
       {{kRegionFile, "region2", "a link to the world's folder in its place"}}},
      {"region-0-larger-than-any-save", false, {{kRegionFile, "region0", "a file larger than any save in its place"}}},
      {"survival-data-file-and-region-0-named-pipes", true,
       {{kDataFile, "data", "a named pipe in its place"}, {kRegionFile, "region0", "a named pipe in its place"}}},
      {"survival-data-file-byte-order-mark", true, {{kDataFile, "data", kMark}}},
      {"region-0-byte-order-mark", false, {{kRegionFile, "region0", kMark}}},
      {"world-list-byte-order-mark", false, {{kListFile, "list", kMark}}},
      {"survival-byte-order-marks-everywhere", true,
       {{kDataFile, "data", kMark}, {kRegionFile, "region0", kMark}, {kRegionFile, "region-1", kMark},
        {kListFile, "list", kMark}}},
      {"survival-data-file-only-a-byte-order-mark", true,
       {{kDataFile, "data", "empty (an empty file, an empty text)"}, {kDataFile, "data", kMark}}},
      {"survival-seed-missing", true, {{kDataKey, "data/seed", "missing"}}},
      {"seed-null", false, {{kDataKey, "data/seed", "null"}}},
      {"survival-seed-a-fraction", true, {{kDataKey, "data/seed", "a fraction"}}},
      {"seed-0", false, {{kDataKey, "data/seed", "0"}}},
      {"survival-inventory-stack-data-nested-to-the-limit", true,
       {{"a field of an inventory stack", "data/inventory/*/data", kToTheLimit}}},
      {"survival-inventory-stack-data-nested-one-past", true,
       {{"a field of an inventory stack", "data/inventory/*/data", kOnePast}}},
      {"survival-chest-stack-data-nested-one-past", true,
       {{"a field of a stack in a container", "region0/objects/*/items/*/data", kOnePast}}},
      {"player-x-nested-far-past", false, {{"a field of the player", "data/char/x", kFarPast}}},
      {"survival-room-cell-nested-one-past", true, {{"a cell of a chunk of the built room", "region0/*/*/*/b/*/*", kOnePast}}},
      {"data-file-nested-one-past", false, {{kDataFile, "data", kOnePast}}},
      {"survival-region-0-objects-nested-far-past", true, {{"a key of a region file", "region0/objects", kFarPast}}},
      {"survival-visible-name-6-mb-of-words", true, {{kListName, "list/visibleName", kLongName, {3, 0}}}},
      {"name-2-mb-of-letters-of-several-bytes", false, {{kListName, "list/name", kLongName, {2, 1}}}},
      {"survival-visible-name-200-kb-of-lines", true, {{kListName, "list/visibleName", kLongName, {1, 3}}}},
      {"both-names-long-and-one-word", false,
       {{kListName, "list/visibleName", kLongName, {0, 2}}, {kListName, "list/name", kLongName, {3, 2}}}},
      {"survival-list-seed-as-text-data-seed-missing", true,
       {{kListValue, "list/seed", "a whole number as text (4242 as \"4242\")"}, {kDataKey, "data/seed", "missing"}}},
      {"list-mode-a-flag-date-created-a-text", false,
       {{kListValue, "list/type", "a flag"}, {kListValue, "list/dateCreated", "a text"}}},
      {"survival-list-mode-control-text", true, {{kListValue, "list/type", kControlText}}},
      {"list-entry-key-with-control-characters", false, {{kListEntry, "saveList/Inside_Rock", kControlKey}}},
      {"survival-list-entry-a-text-data-file-missing", true,
       {{kListEntry, "saveList/Inside_Rock", "a text"}, {kDataFile, "data", "missing"}}},
      {"data-game-mode-control-text", false, {{kDataKey, "data/gameMode", kControlText}}},
      {"survival-object-id-with-control-characters", true, {{"an object", "region0/objects/*", kControlKey}}},
      {"region-0-file-also-under-minus-1-as-a-hard-link", false,
       {{kRegionFile, "region0", "its file also under the left region's number, as a hard link"}}},
      {"survival-region-0-file-also-under-minus-1-as-a-symbolic-link", true,
       {{kRegionFile, "region0", "its file also under the left region's number, as a symbolic link"}}},
      {"region-0-file-also-copied-under-a-new-number", false,
       {{kRegionFile, "region0", "its file also copied under a number past the world's regions"}}},
      {"survival-inventory-20000-more-stacks", true, {{kDataKey, "data/inventory", kManyMore}}},
      {"drop-20000-copies", false, {{"a drop", "region0/drops/*", kManyMore}}},
      {"survival-object-20000-copies", true, {{"an object", "region0/objects/*", kManyMore}}},
  };
  return seeds;
}

template <class Row, std::size_t n>
std::uint8_t rowOf(const Row (&rows)[n], const char* what) {
  for (std::size_t i = 0; i < n; ++i) {
    if (std::string_view(rows[i].what) == what) return static_cast<std::uint8_t>(i);
  }
  throw std::runtime_error(std::string("no row ") + what);
}

// A place of a shown edit against a wanted one, "*" for any one segment.
bool placeFits(std::string_view shown, std::string_view wanted) {
  while (!shown.empty() || !wanted.empty()) {
    const std::size_t a = shown.find('/'), b = wanted.find('/');
    const std::string_view s = shown.substr(0, a), w = wanted.substr(0, b);
    if (w != "*" && s != w) return false;
    if ((a == std::string_view::npos) != (b == std::string_view::npos)) return false;
    if (a == std::string_view::npos) return true;
    shown.remove_prefix(a + 1);
    wanted.remove_prefix(b + 1);
  }
  return true;
}

// The line the target shows for the edit, found in what it showed.
bool shows(const std::string& shown, std::size_t index, const WantedEdit& want) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < index; ++i) {
    from = shown.find('\n', from);
    if (from == std::string::npos) return false;
    ++from;
  }
  const std::size_t end = shown.find('\n', from);
  if (end == std::string::npos || shown.find('\n', end + 1) != std::string::npos) return false;
  const std::string head = std::string("  ") + want.target + ", ";
  const std::string tail = std::string(": ") + want.edit;
  std::string_view line(shown.data() + from, end - from);
  // A move shows where what stood went, an edit of another place where.
  if (const std::size_t there = line.find(tail + " ("); there != std::string_view::npos) {
    line = line.substr(0, there + tail.size());
  }
  if (line.substr(0, head.size()) != head || line.size() < head.size() + tail.size() ||
      line.substr(line.size() - tail.size()) != tail) {
    return false;
  }
  return placeFits(line.substr(head.size(), line.size() - head.size() - tail.size()), want.place);
}

// Calls accept with the bytes of each way the target's finder has to land
// where wanted, on the files as they stand, until it takes one: the finder
// is read with the bytes chosen so far and tells how many choices its next
// pick has, and each is tried in turn.
bool findPlaces(const world_edit::Files& files, const world_edit::Target& target, const char* wanted,
                std::vector<std::uint8_t>& picks, const std::function<bool(const std::vector<std::uint8_t>&)>& accept) {
  std::vector<std::size_t> choices;
  world_edit::Bytes in(picks.data(), picks.size());
  in.tellChoices(&choices);
  const std::optional<world_edit::Place> place = target.find(files, in);
  if (in.taken() <= picks.size()) return place && placeFits(place->path(), wanted) && accept(picks);
  for (std::size_t choice = 0; choice < choices[picks.size()]; ++choice) {
    picks.push_back(static_cast<std::uint8_t>(choice));
    if (findPlaces(files, target, wanted, picks, accept)) return true;
    picks.pop_back();
  }
  return false;
}

// The bytes of an input that makes the seed's edits: each edit's bytes
// after the last, its finder's bytes those that land it where wanted on the
// files as the edits before it left them.
std::vector<std::uint8_t> seedBytes(const world_edit::BaseFiles& base, const WorldEditSeed& seed) {
  using namespace world_edit;
  auto first = [&seed](std::size_t edits) { return static_cast<std::uint8_t>(edits + (seed.survival ? 5 : 0)); };
  std::vector<std::uint8_t> bytes = {first(0)};
  for (std::size_t i = 0; i < seed.edits.size(); ++i) {
    const WantedEdit& want = seed.edits[i];
    Files files(base);
    Bytes before(bytes.data(), bytes.size());
    readInput(files, before);
    std::vector<std::uint8_t> picks;
    const bool found =
        findPlaces(files, kTargets[rowOf(kTargets, want.target)], want.place, picks, [&](const std::vector<std::uint8_t>& p) {
          std::vector<std::uint8_t> tried = bytes;
          tried[0] = first(i + 1);
          tried.push_back(rowOf(kTargets, want.target));
          tried.insert(tried.end(), p.begin(), p.end());
          tried.push_back(rowOf(kEdits, want.edit));
          tried.insert(tried.end(), want.more.begin(), want.more.end());
          Files all(base);
          Bytes in(tried.data(), tried.size());
          if (!shows(readInput(all, in).shown, i, want)) return false;
          bytes = tried;
          return true;
        });
    if (!found) throw std::runtime_error(std::string(seed.name) + ": no bytes make " + want.edit + " at " + want.place);
  }
  return bytes;
}

void worldEdits(const fs::path& baseFolder) {
  world_edit::BaseFiles base;
  for (const auto& entry : fs::directory_iterator(baseFolder)) {
    base.texts[entry.path().filename().string()] = readFile(entry.path());
  }
  base.read();
  for (const WorldEditSeed& seed : worldEditSeeds()) {
    const std::vector<std::uint8_t> bytes = seedBytes(base, seed);
    writeFile("WorldEditFuzz", seed.name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <repository> [<the world edit target's base world>]\n", argv[0]);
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
  if (argc == 3) worldEdits(argv[2]);
  return 0;
}
