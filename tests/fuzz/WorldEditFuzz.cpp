// A world's files are outside input: a player may open them in an editor and
// change what they like, and a disk fault may leave one empty or cut short.
// This target takes a small world, made once by the game's own code with a
// record of every kind in it and its regions as generation leaves them, lets
// the input pick a few places in its files and an edit for each
// (WorldEdits.h: a key, a record, a stack, a chunk, a cell, a registry id, a
// whole file, the world list's file, the world's entry in it or a value of
// that entry; a text, null, numbers no one would write, integers past 32
// bits, a whole number written as text, a text or a key of control
// characters, another shape, a key renamed or moved, a record copied,
// another region's file, a region's file also under another number, copied
// or linked, an empty file, a file cut short, a chunk key given twice,
// counts over a stack, a list with no empty slot, lists 20,000 long, a
// folder, a named pipe, a link or a file larger than any save in a file's
// place, a byte order mark, lists nested to the reader's depth limit and
// past it, a name of up to several megabytes), writes the files back, and
// then plays the world as the game does, in
// creative or in survival as the input says: the world list read from its
// file as the game starts, the world opened from its files with the list's
// entry as the menu opens it, every chest and campfire opened as its panel
// does, some hundred fixed steps of the game scene without a window, save
// and quit as the pause menu does, and the saved files read back and opened
// again.
//
// Besides the sanitizers' reports it fails, naming the edits, when
//   - the edited world does not open, a save fails, or the saved files do
//     not read back;
//   - the world list, as it is read (WorldEditFileChecks.h), does not put
//     right each value the game could not have written with one warning
//     (a whole number written as text is that number), refuse each entry
//     under a name the menu could not have made or that is no record with
//     one, and keep the list's file as it stood where it did either; lists
//     the world with another seed or mode than that reading gives, or,
//     where its entry was not taken, than its data file's; or writes back
//     other entries than it took;
//   - a line of the log, any line, is more than one line, holds a control
//     character raw, or is one an edit forged;
//   - a data file that holds no world (a folder or a pipe in its place
//     among them) opens with another seed or mode than the list's; a seed
//     that is missing or no whole number of 32 bits is read as another than
//     the list's, or without a warning; one that is is read as another;
//   - a file is waited on or read without end (WorldEditFileChecks.h: a
//     named pipe opened to be read, more read than the files hold), a copy
//     is kept (<file>.edited-<time>, <file>.corrupt-<time>) that is not the
//     file byte for byte or what stood in its place, a copy is not
//     named by exactly one Warning! line, what stood in a file's place is not
//     a file the game wrote after the save, a file the game wrote begins
//     with a byte order mark, a value nested too deep is not told once for
//     its file, or the world list's entry loses its names, however long;
//   - a world without an edit (a byte order mark and a long name are none:
//     the reader reads past them) logs a warning or keeps a copy of a file,
//     or the saved world, opened again, does (what the game writes reads
//     back silently, and a file put right is written back right); a region
//     that warned as it was first read is opened again whether the game
//     wrote its file or not;
//   - a chunk of the regions play reads, as they are read, is not what it
//     must be (WorldEditCells.h): as the base world has it where no edit
//     reached it, as a new world of the seed has it where it is made from
//     the seed, edges included;
//   - a record that stands in another region's strip, as the regions are
//     read (a region's file under a number the world has none of is read
//     too, as walking there reads it), is told more than once, or not once
//     where its own region holds it; the world then holds a record more
//     often than the files did; a region no edit reached is to be written
//     again; the saved world holds an object or a timer twice; a region
//     file that was a link is written back through it;
//   - a saved region names an id no kind has;
//   - the player, read alive and standing on the room's floor, dies or
//     falls, and neither its health nor its place was edited (its speeds and
//     its falling state are no place), nor the seed read with the ground
//     under it (made from the seed, it is another world's ground); a
//     survival player read below the floor is not read at the spawn place,
//     or dies there; a creative one is not left where it was;
//   - a built cell, an object, a stack of the inventory or of a container,
//     or a timer is gone or changed, in either mode, or in creative a mob or
//     a drop, and no edit took it by design; an item of the inventory, the
//     containers and the drops is not held anywhere after, a stack over a
//     full one included (WorldEditChecks.h says which).
//
// Making the base world, a new world of its seed and reading them back costs
// some seconds once; an input costs a second or so under the sanitizers,
// most of it the frames, several where a region is made from the seed or
// a list is 20,000 long (such a world is entered and left without a frame:
// reading, saving and reading back its lists is what it costs).

#include <sanitizer/common_interface_defs.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "WorldEditCells.h"
#include "WorldEditChecks.h"
#include "WorldEditFileChecks.h"
#include "WorldEdits.h"
#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/SaveFileMeta.h"
#include "content/Palette.h"
#include "orvane/AssetManager.h"
#include "orvane/Image.h"
#include "orvane/LocalStorage.h"
#include "orvane/Scene.h"
#include "orvane/Log.h"
#include "orvane/platform/FileSystem.h"
#include "scenes/Scene_Game.h"
#include "scenes/Scene_MainMenu.h"
#include "src/app/GameAssets.h"
#include "src/scenes/GameSceneFixture.h"
#include "world/Region.h"
#include "world/SavePaths.h"
#include "world/SaveReader.h"
#include "world/SavedRecords.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Value;
using namespace world_edit;

namespace {

// Where the player stands in the base world, on the room's floor.
constexpr double kPlayerX = 40.5, kPlayerY = 191.9375;
// Frames of play after the world is entered, one or two fixed steps each:
// 120 steps, a second of play. The fire ticks five times, a falling body
// leaves the floor within a few steps, and a death from health the reader
// let through comes at the first.
constexpr int kFrames = 80;

// ---------------------------------------------------------------------------
// What this input did, for every report: the edits, one a line.

std::string& shownEdits() {
  static std::string text;
  return text;
}

void printEdits() {
  std::fprintf(stderr, "world edits of this input:\n%s", shownEdits().empty() ? "  (none)\n" : shownEdits().c_str());
}

void removeStorage();

// Every report ends the run: the edits are said, and the run's storage
// folder goes.
void onDeath() {
  printEdits();
  removeStorage();
}

[[noreturn]] void fail(const std::string& what) {
  onDeath();
  fuzz::fault("FAULT:", what);
}

// ---------------------------------------------------------------------------
// The log: the lines that say the game found something to put right or
// could not save, kept as they come; the rest is dropped (a frame logs
// missing textures by the dozen).

// What the log told of the input, emptied before and after each (forget).
struct Heard {
  std::vector<std::string> warnings;
  std::vector<std::string> saveFaults;
  // Every line that names a kept copy of a file, Warning! or not, and every
  // line that tells a value nested too deep: each is told once.
  std::vector<std::string> copyLines;
  std::vector<std::string> nestingLines;
  // The lines that tell of the world list's entries as it is read.
  std::vector<std::string> listLines;
  // The regions a warning named since the input's world was opened: each
  // is read again after the save, whether the game wrote its file or not.
  std::set<std::int32_t> warnedRegions;
  // The records a warning told stand in another region's strip, as
  // "<region> <kind> <id>", and how many lines told each.
  std::map<std::string, std::size_t> straysTold;
  // A warning told that the world's seed was read otherwise than it stands.
  bool seedTold = false;

  static constexpr std::size_t kWarnings = 16, kSaveFaults = 4, kKeptLines = 64;

  void reserve() {
    warnings.reserve(kWarnings);
    saveFaults.reserve(kSaveFaults);
    copyLines.reserve(kKeptLines);
    nestingLines.reserve(kKeptLines);
    listLines.reserve(kKeptLines);
  }

  void forget() {
    warnings.clear();
    saveFaults.clear();
    copyLines.clear();
    nestingLines.clear();
    listLines.clear();
    warnedRegions.clear();
    straysTold.clear();
    seedTold = false;
  }
};

Heard& heard() {
  static Heard told;
  return told;
}

void noteRegions(const std::string& line) {
  for (std::size_t at = line.find("egion "); at != std::string::npos; at = line.find("egion ", at + 1)) {
    const char* from = line.c_str() + at + 6;
    char* end = nullptr;
    const long rx = std::strtol(from, &end, 10);
    if (end != from && rx >= INT32_MIN && rx <= INT32_MAX) {
      heard().warnedRegions.insert(static_cast<std::int32_t>(rx));
    }
  }
}

bool says(const std::string& line, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    if (line.find(w) != std::string::npos) return true;
  }
  return false;
}

// A line kept, up to the most a list holds (its room is reserved at the
// start: Heard::reserve).
void keep(std::vector<std::string>& lines, std::size_t most, const std::string& line) {
  if (lines.size() < most) lines.push_back(line);
}

// A record a line tells stands in another region's strip, as "<region>
// <kind> <id>"; empty for another line.
std::string strayTold(const std::string& line) {
  constexpr std::string_view kFrom = "Warning! The region ", kTo = " stands in region ";
  const std::size_t from = line.find(kFrom), to = line.find(kTo);
  if (from == std::string::npos || to == std::string::npos || to < from) return "";
  return line.substr(from + kFrom.size(), to - from - kFrom.size());
}

void watchLog() {
  orvane::Log::setSink([](const std::string& line) {
    // Every line the game logs, from the base world on, whatever it says.
    if (const std::optional<std::string> fault = logLineFault(line)) {
      fail("the log holds " + *fault + ": " + printable(line));
    }
    // The language stand-ins name the items, not every colour and text.
    if (says(line, {"Language string not found"})) return;
    // Looking into an input by hand: the game's whole log as it comes.
    if (std::getenv("WORLD_EDIT_SHOW")) std::fprintf(stderr, "log: %s\n", line.c_str());
    Heard& told = heard();
    if (says(line, {".corrupt-", ".edited-"})) keep(told.copyLines, Heard::kKeptLines, line);
    if (says(line, {"is nested deeper than"})) keep(told.nestingLines, Heard::kKeptLines, line);
    if (says(line, {"orld list entry"})) keep(told.listLines, Heard::kKeptLines, line);
    if (const std::string stray = strayTold(line); !stray.empty()) ++told.straysTold[stray];
    if (says(line, {"Warning!"}) && says(line, {"world's seed", "with the seed"})) told.seedTold = true;
    if (!says(line, {"Warning", "Error", "could not", "will not", "Cannot", "moved", "kept as"})) return;
    noteRegions(line);
    keep(told.warnings, Heard::kWarnings, line);
    if (says(line, {"could not be saved", "will not be saved", "Cannot serialize", "could not be written"})) {
      keep(told.saveFaults, Heard::kSaveFaults, line);
    }
  });
}

std::string firstWarnings() {
  std::string text;
  for (std::size_t i = 0; i < heard().warnings.size() && i < 4; ++i) text += "\n  " + heard().warnings[i];
  return text;
}

// ---------------------------------------------------------------------------
// The game without a window, as the game scene tests run it: the game root
// on a fake window at the scene's size, the settings and the world list read
// from their file as the game reads them at start, the language, the random
// source pinned. Each input gets a new one; the storage folder is the run's
// own (fuzz::Storage), and the world folder and the list's file in it are
// written afresh before.

class Game {
 public:
  Game() {
    GlobalSave::reset();
    Palette::woolColors.reset();
    fixture::startGame(main, window);
    GlobalSave::loadSettings();
    fixture::loadSceneTexts();
    Language::tableRebuilds.clear();
    // The middle particle setting: flames and dust still come from the
    // records' places, a third as many, for half the time a frame takes.
    GlobalSave::particleQuality = 5;
  }
  ~Game() {
    fixture::endGame(main, world);
    // The list and its store go with the game: memory an input leaves
    // allocated makes libFuzzer play it again to look for a leak.
    GlobalSave::reset();
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  static std::string folder() { return storage().path("Stonewick2/saves/" + std::string(kWorld) + "/"); }
  static std::string gameFolder() { return storage().path(SavePaths::gameFolder() + "/"); }
  static std::string listFile() { return storage().path(SavePaths::gameFolder() + "/" + SavePaths::settingsName()); }

  // Opens the world in the saves folder as the menu does, with what the
  // world list knows of it; null when the game refuses it.
  std::shared_ptr<World> open(const World::Listing& listed) {
    if (world && !world->isClosed()) world->close();
    world.reset();
    World::fromSave(kWorld, [&](std::shared_ptr<World> opened) { world = opened; }, [] {}, listed);
    World::currentGame = world;
    return world;
  }

  // Frames at one or two steps each, as the game root times them.
  void play(int frames) {
    for (int i = 0; i < frames; ++i) {
      main.performCount = 1 + i % 2;
      main.timeDelta = main.performCount / Main::logicFPS;
      frame();
      if (afterFrame) afterFrame();
    }
  }

  // One frame as the game root and the engine run it.
  void frame() {
    main.scene->clear();
    std::shared_ptr<scenes::Scene_Base> running = main.currentScene;
    running->logic();
    if (main.currentScene) main.currentScene->render();
    TextCache::updateExpiration();
    main.scene->render();
    ++main.tick;
  }

  static fuzz::Storage& storage() {
    static fuzz::Storage folder;
    return folder;
  }
  friend void removeStorage() { storage().remove(); }

  fixture::PinnedRandom random;
  orvane::test::FakeWindow window{900, 360};
  Main main;
  std::shared_ptr<World> world;
  std::function<void()> afterFrame;
};

// ---------------------------------------------------------------------------
// The base world: the fixture world left inside rock, with a room carved
// next to the player and one record of every kind put into it by the game's
// own calls, the regions beside it generated from the world's seed, played
// a little and saved. Made once; its files, and the cells of its room, are
// kept here.

struct BaseWorld {
  BaseFiles files;
  // The cells of the built room, as the saved world reads them.
  Cells room;
  // The cells of every chunk of the played regions.
  ChunkSnapshot chunks;
  // New worlds of the seeds inputs read, for the chunks made from one.
  NewWorlds newWorlds;
};

BaseWorld& base() {
  static BaseWorld world;
  return world;
}

// What the world list, read from its file, knows of the world, as the menu
// takes it to open the world, and shows it on the world's pages: the seed
// and the mode the list's reading promises.
World::Listing listing(const Value& promised) {
  const std::shared_ptr<SaveFileMeta> meta = GlobalSave::saveList.find(kWorld);
  if (!meta) fail("the world list, read from its file, holds no entry of the world" + firstWarnings());
  World::Listing listed;
  listed.seed = meta->seed;
  listed.gameMode = meta->type.value_or(listed.gameMode);
  if (listed.seed != promised.get("seed").toInt() || Value(listed.gameMode) != promised.get("type")) {
    fail("the world list lists the world with the seed " + std::to_string(listed.seed) + " and the mode " +
         SaveReader::shown(Value(listed.gameMode)) + ", not " + SaveReader::shown(promised.get("seed")) + " and " +
         SaveReader::shown(promised.get("type")));
  }
  scenes::Scene_MainMenu::shownName(meta->visibleName.value_or(kWorld));
  return listed;
}

// The world opened: the menu dates its entry and saves the list.
void markOpened() {
  if (const std::shared_ptr<SaveFileMeta> meta = GlobalSave::saveList.find(kWorld)) {
    meta->date = kOpened;
    meta->lastOpenedVersion = Main::VERSION;
    GlobalSave::saveSaveList();
  }
}

Value stack(const char* type, std::int32_t count, Value data = {}) { return Item(type, count, data).serialize(); }
Value stacks(std::initializer_list<Value> list) { return Value::array(list); }
Value emptyStacks() { return stacks({stack("air", 0), stack("air", 0), stack("air", 0)}); }

void furnish(World& world) {
  Value player = world.mobs.get("char");
  player.set("x", kPlayerX);
  player.set("y", kPlayerY);
  player.set("collisionMode", "walking");
  player.set("xSpeed", 0);
  player.set("ySpeed", 0);
  player.set("wasFalling", false);

  // The room: air above a stone floor.
  for (std::int32_t x = kRoomLeft; x <= kRoomRight; ++x) {
    for (std::int32_t y = kFloor + 1; y <= kRoomTop; ++y) world.mineFG(x, y);
    world.setFG(x, kFloor, "stone");
  }
  // Two growing plants on soil, away from everything a tree could reach,
  // and a torch, whose light its chunk keeps.
  for (const auto& [x, plant] : {std::pair{25, "sapling_pine"}, std::pair{28, "cotton"}}) {
    world.setFG(x, kFloor, "dirt");
    world.setFG(x, kFloor + 1, plant);
  }
  world.setFG(35, kFloor + 1, "torch");
  world.addObject("chest", 31, kFloor + 1,
                  Value::map({{"items", stacks({stack("pickaxe_iron", 1, Value::map({{"damage", 120}})),
                                                stack("dirt", 50), stack("air", 0), stack("torch", 12),
                                                stack("wool", 5, Value::map({{"type", "red"}}))})}}));
  world.addObject("campfire", 33, kFloor + 1,
                  Value::map({{"fuel", stacks({stack("planks_pine", 5), stack("coal", 3), stack("air", 0)})},
                              {"currentFuel", emptyStacks()},
                              {"input", stacks({stack("iron_ore", 3), stack("air", 0), stack("air", 0)})},
                              {"output", emptyStacks()},
                              {"fuelTimers", Value::array({0, 0, 0})},
                              {"itemTimers", Value::array({0, 0, 0})}}));
  world.addDropEntity("torch", 5, 37.5, kFloor + 1, 0, 0, 0.25);
  world.addDropEntity("dirt", 3, 44.5, kFloor + 1, 0, 0, 0.75);
  world.addObject("bed", 47, kFloor + 1, Value::map({{"direction", 1}}));
  world.addObject("door_wood", 51 + 0.375, kFloor + 1,
                  Value::map({{"isClosed", true}, {"direction", 1}, {"doorType", "door_wood_pine"}, {"swing", 0}}));
  world.addObject("chest", 53, kFloor + 1,
                  Value::map({{"items", stacks({stack("coal", 9), stack("planks_pine", 20)})}, {"chestType", "battered"}}));
  world.newMob("zombie7", "zombie", "zombie", 56.5, kFloor + 1);

  world.inventory[0] = Item("dirt", 50);
  world.inventory[1] = Item("pickaxe_stone", 1, Value::map({{"damage", 33}}));
  world.inventory[2] = Item("torch", 20);
  world.inventory[3] = Item("chest", 2);
  world.inventory[5] = Item("wool", 10, Value::map({{"type", "blue"}}));
  world.inventory[9] = Item("bed", 1);
  world.inventory[12] = Item("iron_ore", 7);
  world.inventory[39] = Item("campfire", 1);
}

// The regions in view on either side of region 0: the game loads them as
// the player stands there.
constexpr std::int32_t kRegions[] = {-2, -1, 1, 2};

void makeBaseWorld() {
  Game game;
  const std::string folder = Game::folder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string fixture = std::string(STONEWICK_SOURCE_DIR) + "/tests/fixtures/saves/Inside_Rock/";
  for (const char* file : {"data", "0"}) std::filesystem::copy_file(fixture + file, folder + file);
  // The fixture's data file is whole: the world list's entry goes unread.
  std::shared_ptr<World> world = game.open(World::Listing{});
  if (!world) fail("the fixture world does not open");
  for (std::int32_t rx : kRegions) {
    Region* region = world->getRegion(rx * 150.0);
    for (int call = 0; call < Region::kGenerationCalls && !region->generated; ++call) region->generate();
    if (!region->generated) fail("region " + std::to_string(rx) + " of the base world is not made");
  }
  furnish(*world);
  game.main.playWorld(game.main.scene, world);
  game.play(60);
  game.main.gameScene->leaveWorld();
  if (!heard().warnings.empty()) fail("the base world logged:" + firstWarnings());
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    base().files.texts[entry.path().filename().string()] = orvane::platform::FileSystem::readText(entry.path().string());
  }
  base().files.read();
  // Writing seeds by hand: the base world's files, to look into.
  if (const char* keep = std::getenv("WORLD_EDIT_BASE")) {
    for (const auto& [name, text] : base().files.texts) std::ofstream(std::string(keep) + "/" + name, std::ios::binary) << text;
  }
  std::shared_ptr<World> again = game.open(World::Listing{base().files.data.get("seed").toInt(), "creative"});
  if (!again) fail("the base world does not open again");
  for (const auto& [rx, region] : base().files.regions) again->getRegion(rx * 150.0);
  base().room = Cells::of(*again);
  base().chunks = ChunkSnapshot::of(*again);
  again->close();
  if (!heard().warnings.empty()) fail("the base world reads back with:" + firstWarnings());
  // A new world of the base world's seed, for the chunks made from it.
  base().newWorlds.of(again->seed);
}

// ---------------------------------------------------------------------------
// Playing an edited world.

// Every chest and campfire opened, a frame each, and closed, as a player
// opens them by their panels.
void openContainers(Game& game, scenes::Scene_Game& scene) {
  for (const std::string& id : game.world->objects.asMap().keys()) {
    const Value type = game.world->objects.get(id).get("type");
    if (type != Value("chest") && type != Value("campfire")) continue;
    scene.showInventory(type == Value("chest") ? scenes::INVENTORY_TYPE::CHEST : scenes::INVENTORY_TYPE::CAMPFIRE, id);
    game.frame();
    scene.showInventory(scenes::INVENTORY_TYPE::CLOSED, "");
  }
}

// The records a region holds, as the checks read them.
Value regionRecords(const Value& objects, const Value& timers, const Value& mobs, const Value& drops) {
  return Value::map({{"objects", objects}, {"timers", timers}, {"mobs", mobs}, {"drops", drops}});
}

// The saved world opened again: its data file and its regions read, all of
// it silently and with no copy kept (what the game wrote reads back as it
// was written). A region reads all its chunks as it opens. A region file
// that stands byte for byte as the input wrote it, and that no warning named
// as the edited world was read and played, was not written by the game: a
// region play never loaded, or one read silently and saved as it was (an
// unedited one reads as the base world's did, which makeBaseWorld saw to);
// it is not read again, and its records are those written. One a warning
// named is read again whether the game wrote it or not: it was to be
// written back put right. Answers what was read: the records as the regions
// hold them, and the cells of the built room.
std::pair<Saved, Cells> openAgain(Game& game, const Files& files, const World::Listing& listed) {
  const std::vector<std::string> copies = keptCopies(Game::folder());
  heard().warnings.clear();
  std::shared_ptr<World> again = game.open(listed);
  if (!again) fail("the saved world does not open again" + firstWarnings());
  Saved saved;
  saved.data = again->saveFile->data;
  for (const auto& entry : std::filesystem::directory_iterator(Game::folder())) {
    const std::string name = entry.path().filename().string();
    const auto rx = SavePaths::regionX(name);
    if (!rx) continue;
    const auto written = files.written.find(name);
    if (!heard().warnedRegions.count(*rx) && written != files.written.end() &&
        plainText(entry.path().string()) == written->second) {
      const Value region = files.regions.at(*rx);
      saved.regions[*rx] = regionRecords(region.get("objects"), region.get("timers"), region.get("mobs"), region.get("drops"));
      continue;
    }
    Region* region = again->getRegion(*rx * 150.0);
    if (!region) fail("the saved region " + std::to_string(*rx) + " does not open again");
    saved.regions[*rx] = regionRecords(region->objects, region->timers, region->mobs, region->drops);
  }
  Cells cells = Cells::of(*again);
  again->close();
  if (!heard().warnings.empty()) fail("the saved world, opened again, logs:" + firstWarnings());
  if (keptCopies(Game::folder()) != copies) fail("the saved world, opened again, keeps a copy of a file");
  return {saved, cells};
}

// ---------------------------------------------------------------------------
// What the world list's entry and the reader's rules promise for the data
// file, judged as the world opens.

// The data file holds no world: none, something else in its place, no map,
// empty or cut short.
bool dataAnew(const Files& files) {
  return files.dataMissing || files.specials.count("data") > 0 || !files.data.isMap() || files.data.size() == 0 ||
         files.cuts.count("data") > 0;
}

// A data file that holds no world is made anew with the list's seed and
// mode, and the world opens. A seed the game could have written, a whole
// number of 32 bits, is read as it stands; any other, or none, is the
// list's, with a warning.
void checkListing(const Files& files, const World& world, const World::Listing& listed) {
  if (dataAnew(files) && (world.seed != listed.seed || world.gameMode != listed.gameMode)) {
    fail("the data file holds no world, and the world opens with the seed " + std::to_string(world.seed) +
         " and the mode " + world.gameMode + ", not the list's " + std::to_string(listed.seed) + " and " +
         listed.gameMode);
  }
  if (dataAnew(files)) return;
  const Value seed = files.data.get("seed");
  const double v = seed.isNumber() ? seed.toNumber() : 0;
  const bool whole = seed.isNumber() && std::isfinite(v) && v == std::trunc(v) && v >= INT32_MIN && v <= INT32_MAX;
  const std::string shown = files.data.has("seed") ? "the seed " + SaveReader::shown(seed) : "no seed";
  if (whole && world.seed != static_cast<std::int32_t>(v)) {
    fail("the seed " + SaveReader::shown(seed) + " is read as " + std::to_string(world.seed));
  }
  if (!whole && world.seed != listed.seed) {
    fail("a data file with " + shown + " opens with the seed " + std::to_string(world.seed) + ", not the list's " +
         std::to_string(listed.seed));
  }
  if (!whole && !heard().seedTold) {
    fail("a data file with " + shown + " opens with the list's seed, and no warning says so");
  }
}

// A survival player read below the floor (row 0) is read at the spawn place,
// its inventory kept, and lives there; a creative one stays where it is.
struct BelowTheFloor {
  bool survival = false;
  bool creative = false;

  BelowTheFloor(const Files& files, const EditLog& edits, const World& world) {
    const Value player = files.data.get("char");
    const Value y = player.get("y");
    if (dataAnew(files) || !player.isMap() || !edits.touched("data/char/y") || !y.isNumber() || !(y.toNumber() < 0)) {
      return;
    }
    survival = world.gameMode == "survival";
    creative = world.gameMode == "creative" && y.toNumber() >= -SavedRecords::kPlaceLimit &&
               SaveReader::numberWithin(player.get("x"), -SavedRecords::kPlaceLimit, SavedRecords::kPlaceLimit);
    const Value now = world.mobs.get("char");
    const orvane::Point at(now.get("x").toNumber(), now.get("y").toNumber());
    const orvane::Point spawn(world.spawnSpot.x + 0.5, world.spawnSpot.y);
    if (survival && !edits.touched("data/spawnSpot") && at != spawn) {
      fail("the survival player read at y " + SaveReader::shown(y) + " is at " + SaveReader::shown(Value(at.x)) + ", " +
           SaveReader::shown(Value(at.y)) + ", not at the spawn place " + SaveReader::shown(Value(spawn.x)) + ", " +
           SaveReader::shown(Value(spawn.y)));
    }
    if (creative && at.y != y.toNumber()) {
      fail("the creative player read at y " + SaveReader::shown(y) + " is at y " + SaveReader::shown(Value(at.y)));
    }
  }
};

void playEditedWorld(const std::uint8_t* data, std::size_t size) {
  heard().forget();
  Bytes in(data, size);
  Files files(base().files);
  const Input input = readInput(files, in);
  shownEdits() = input.shown;
  // Writing seeds by hand: the edits each input made.
  if (std::getenv("WORLD_EDIT_SHOW")) printEdits();
  const EditLog& edits = input.edits;

  files.write(Game::folder(), Game::listFile());
  PipeWatch pipes(Game::folder(), files);
  const std::uint64_t readBefore = bytesRead();
  // Nothing was waited on, and no more read than the files hold.
  const auto checkWaiting = [&] {
    if (const std::optional<std::string> pipe = pipes.opened()) {
      fail("the game opened the named pipe in the place of the file " + *pipe + " to read it, and waited for a writer");
    }
    if (const std::uint64_t read = bytesRead() - readBefore; read > readBound(files)) {
      fail("the game read " + std::to_string(read) + " bytes, more than the world's files could give: " +
           std::to_string(readBound(files)));
    }
  };
  Game game;
  const ListReading list = readList(files, dataAnew(files) ? std::nullopt : std::optional<Value>(files.data));
  checkListTold(list, heard().listLines, fail);
  checkListCopies(Game::gameFolder(), files, list, fail);
  checkCopiesTold(Game::gameFolder(), heard().copyLines, fail);
  if (!list.world) {
    // Neither its entry nor its data file holds the world: the menu offers
    // nothing to open.
    if (GlobalSave::saveList.find(kWorld)) fail("the world list lists a world that neither its entry nor its files hold");
    return checkWaiting();
  }
  const World::Listing listed = listing(*list.world);
  std::shared_ptr<World> world = game.open(listed);
  if (!world) fail("the edited world does not open" + firstWarnings());
  markOpened();
  checkListing(files, *world, listed);
  const BelowTheFloor below(files, edits, *world);
  const Value player = world->mobs.get("char");
  const bool bornAlive = player.get("health").toNumber(0) > 0;
  const bool placeEdited = edits.touchedAny("data/char", {"x", "y"});
  const bool creative = world->gameMode == "creative";
  const Reach reach(files, edits);
  // With another seed read, a chunk or a region made from the seed in place
  // of an edited one is another world's ground: the player may stand over
  // one of its caves, and fall into it.
  const bool otherGround = world->seed != listed.seed &&
                           reach.groundEdited(player.get("x").toNumber(), player.get("y").toNumber());
  // The regions play reads first, in the order its first frame reads them,
  // judged as they are read.
  std::vector<std::int32_t> read;
  for (std::int32_t rx = kFirstPlayed; rx <= kLastPlayed; ++rx) {
    world->getRegion(rx * 150.0);
    read.push_back(rx);
  }
  // A region file under a number the world has none of, read as the player
  // walking there reads it.
  for (const auto& [rx, region] : files.regions) {
    if (played(rx) || base().files.regions.count(rx)) continue;
    world->getRegion(rx * 150.0);
    read.push_back(rx);
  }
  checkChunks(reach, base().chunks, base().newWorlds, *world, heard().warnedRegions, fail);
  const std::vector<StrayRecord> strays = strayRecords(reach, read);
  checkStraysTold(strays, heard().straysTold, fail);
  checkReadOnce(reach, read, *world, fail);
  checkNotMarked(reach, strays, *world, fail);

  auto scene = game.main.playWorld(game.main.scene, world);
  LifeWatch life;
  scene->stepWatcher = [&](const std::string& kind, const std::string& id) {
    if (kind == "mob" && id == "char") life.look(*world);
  };
  game.afterFrame = [&] { life.look(*world); };
  // Each frame steps and draws every drop and object in view: with lists
  // tens of thousands long one frame takes seconds under the sanitizers. A
  // world with such lists is entered and left at once, saved as the pause
  // menu saves it; what it held is judged all the same.
  if (!input.longLists) {
    game.play(1);
    openContainers(game, *scene);
    game.play(kFrames - 1);
  }
  if (bornAlive && !placeEdited && !otherGround) {
    if (life.died) fail("the player died, read alive and standing on the floor");
    if (life.fell) fail("the player fell, read standing on the floor");
  }
  const orvane::Point spawn = world->spawnSpot;
  if (below.survival && bornAlive && life.died && !reach.groundEdited(spawn.x, spawn.y) &&
      world->seed == listed.seed) {
    fail("the survival player read below the floor died at the spawn place");
  }
  scene->leaveWorld();
  if (!heard().saveFaults.empty()) fail("a save failed: " + heard().saveFaults.front());
  if (edits.empty() && !heard().warnings.empty()) fail("the world as the game wrote it logs:" + firstWarnings());
  if (edits.empty() && !keptCopies(Game::folder()).empty()) {
    fail("the world as the game wrote it keeps a copy: " + keptCopies(Game::folder()).front());
  }
  checkKeptCopies(Game::folder(), files, fail);
  checkCopiesTold(Game::folder(), heard().copyLines, fail);
  checkMadeAnew(Game::folder(), files, fail);
  checkByteOrderMarks(Game::folder(), Game::listFile(), files, fail);
  checkNestingTold(Game::folder(), files, heard().nestingLines, fail);
  checkListKept(Game::listFile(), list, fail);
  checkWrittenIds(Game::folder(), files.written, fail);
  checkLinksReplaced(Game::folder(), files, heard().warnedRegions, fail);

  const auto [saved, cells] = openAgain(game, files, listed);
  checkBuiltCells(reach, base().room, cells, fail);
  Holdings(reach, saved, fail).check(creative, bornAlive, bornAlive && !life.died);
  checkTimers(reach, saved, fail);
  checkSavedOnce(reach, saved, fail);
  checkWaiting();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // What an input keeps between inputs has its room from the start: memory
  // an input leaves allocated makes libFuzzer play it again to look for a
  // leak.
  shownEdits().reserve(4096);
  heard().reserve();
  watchLog();
  __sanitizer_set_death_callback(onDeath);
  std::set_terminate([] {
    onDeath();
    std::abort();
  });
  // What every game of the run shares, set once: the language files and
  // the pictures the text and the loading screen draw with.
  game_assets::embedLanguages();
  orvane::AssetManager::images["font_jagged_dreams"] = std::make_shared<orvane::Image>(512, 462, 0xFFFFFFFFu);
  orvane::AssetManager::images["loading_bg"] = std::make_shared<orvane::Image>(250, 100, 0xFF202020u);
  makeBaseWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  shownEdits().clear();
  try {
    playEditedWorld(data, size);
  } catch (const std::exception& error) {
    fail(std::string("an exception left the game: ") + error.what());
  }
  // What the input kept goes with it: memory an input leaves allocated
  // makes libFuzzer play it again to look for a leak.
  heard().forget();
  return 0;
}
