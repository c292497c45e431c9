/*
 * Exercises the world list kept under "saveList" in the settings file, and the SaveManager calls
 * that rename, forget and delete worlds, each test in its own storage folder. The fixture stands
 * for a game start with restart(), which drops GlobalSave's state and reads the settings file
 * again. It stands for a quit with the app's onExit dispatch, which is when stores save
 * themselves. Between the two, the tests write files by hand, with set times and broken contents.
 * They then check GlobalSave::saveList, the log lines, the settings file written back, and the
 * "Settings.edited-" copy kept of a file that was put right.
 */
#include "app/SaveManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>

#include "app/GlobalSave.h"
#include "app/Main.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "src/app/GameState.h"
#include "support/FullDisk.h"
#include "support/SlowDisk.h"
#include "support/StorageTestFolder.h"
#include "world/SavePaths.h"
#include "world/World.h"

namespace {

namespace fs = std::filesystem;
using orvane::LocalStorage;
using orvane::Value;

// A full entry with all eight keys. Only date and seed vary, and visibleName is "Shown " plus the
// name so a test can tell the two names apart.
Value record(const std::string& name, double date, Value seed = 7) {
  return Value::map({{"date", date},
                     {"dateCreated", 50.0},
                     {"createdVersion", "0.8.1"},
                     {"lastOpenedVersion", "0.8.1"},
                     {"name", name},
                     {"visibleName", "Shown " + name},
                     {"type", "survival"},
                     {"seed", seed}});
}

// Each test runs with a fresh StorageTestFolder as root: every path below is built from
// storage.folder(), and storage.app is the app whose onExit dispatch stands for quitting.
class WorldListTest : public ::testing::Test {
 protected:
  // Loads the settings once before the test body, so GlobalSave starts from whatever the fresh
  // folder holds.
  void SetUp() override {
    Language::initLanguage();
    GlobalSave::loadSettings();
  }
  // World::currentGame is static and outlives the test, so it is cleared here; otherwise a world
  // opened by one test would still be open in the next.
  void TearDown() override { World::currentGame.reset(); }

  // A quit and a start without the exit save. reset drops what GlobalSave holds in memory before
  // loadSettings reads the file, so only what reached disk is seen.
  void restart() {
    GlobalSave::reset();
    GlobalSave::loadSettings();
  }
  // Puts the entry in the list and saves the list at once, so a later restart() finds it on disk.
  void addWorld(const std::string& name, double date) {
    GlobalSave::saveList.set(name, std::make_shared<SaveFileMeta>(record(name, date)));
    GlobalSave::saveSaveList();
  }
  // The folder the stores here address as "/Stonewick2/saves/<name>", spelled out under the
  // storage root for direct file access.
  std::string worldFolder(const std::string& name) const { return storage.folder() + "/Stonewick2/saves/" + name; }
  // A world on disk: a data store listing `listed` in "savedRegions", and a
  // file for every region of `files`.
  void writeWorld(const std::string& name, const std::vector<std::string>& listed,
                  const std::vector<std::string>& files) {
    // Opened like a world's own data store, so it lands at worldFolder(name)/data.
    LocalStorage data("/Stonewick2/saves/" + name + "/data", "/");
    Value regions = Value::map();
    // Each listed region name is both key and value in savedRegions.
    for (const auto& region : listed) regions.set(region, region);
    data.data.set("savedRegions", regions);
    data.data.set("seed", 3);
    data.save();
    // Without this, the store would save again on the exit dispatch and could write its data file
    // back into a folder a test has just deleted.
    data.removeSaveOnExitListener();
    // Region files are written whether listed or not, so a test can give a folder files its data
    // file does not name.
    for (const auto& region : files) std::ofstream(worldFolder(name) + "/" + region) << "b h";
  }

  std::string settingsPath() const { return storage.folder() + "/Stonewick2/Settings"; }
  // The "char" value carried by the data files below; in the rebuild tests, every folder that is
  // found has one.
  static Value player() { return Value::map({{"id", "char"}}); }
  // A map written in the serializer's text form, as the settings and data files hold it.
  static std::string stored(std::initializer_list<std::pair<std::string, Value>> entries) {
    return orvane::Serializer::write(Value::map(entries));
  }
  // A world's data file holding text, last written at `seconds` (since
  // 1970).
  void writeData(const std::string& name, const std::string& text, std::time_t seconds) {
    // Both the access and the modification time are set to seconds. A rebuilt entry takes its date
    // from this time in milliseconds, so 1600000000 becomes 1600000000000.
    fs::create_directories(worldFolder(name));
    std::ofstream(worldFolder(name) + "/data") << text;
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (worldFolder(name) + "/data").c_str(), times, 0), 0);
  }
  // Every file under the saves folder with its content and time: what a
  // rebuilt list must leave as it was.
  std::map<std::string, std::pair<std::string, fs::file_time_type>> savesFolder() const {
    // Directories map to empty content, so a file that appears, vanishes, or changes text or time
    // anywhere under saves shows up as a difference. With no saves folder the map is empty.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    const fs::path saves = storage.folder() + "/Stonewick2/saves";
    if (!fs::exists(saves)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(saves)) {
      std::string content;
      if (entry.is_regular_file()) content = orvane::platform::FileSystem::readText(entry.path().string());
      files[entry.path().string()] = {content, fs::last_write_time(entry.path())};
    }
    return files;
  }

  GameState state;
  StorageTestFolder storage;
};

TEST_F(WorldListTest, ARecordReadsBackAsItWasStored) {
  SaveFileMeta meta(record("w", 1700000000123.0));
  Value stored = meta.serialize();
  // serialize writes all eight keys, in this order.
  EXPECT_EQ(stored.asMap().keys(), (std::vector<std::string>{"date", "dateCreated", "createdVersion",
                                                             "lastOpenedVersion", "name", "visibleName", "type",
                                                             "seed"}));
  SaveFileMeta back(stored);
  EXPECT_EQ(back.date, 1700000000123.0);
  EXPECT_EQ(back.dateCreated, 50.0);
  EXPECT_EQ(back.createdVersion, "0.8.1");
  EXPECT_EQ(back.name, "w");
  EXPECT_EQ(back.visibleName, "Shown w");
  EXPECT_EQ(back.type, "survival");
  EXPECT_EQ(back.seed, 7);

  // A fractional seed is cut to its whole part: 12.7 becomes 12.
  EXPECT_EQ(SaveFileMeta(record("w", 1, 12.7)).seed, 12);
  // A map with no keys still builds: numbers fall to 0 and name stays unset.
  SaveFileMeta empty(Value::map());
  EXPECT_EQ(empty.date, 0);
  EXPECT_EQ(empty.seed, 0);
  EXPECT_FALSE(empty.name.has_value());
  EXPECT_EQ(SaveFileMeta(Value::map({{"date", std::nan("")}, {"type", 5}})).date, 0);
  // Built directly, a number type becomes its text. The check that reads such a type as "survival"
  // with a warning belongs to loading the list, tested further down.
  EXPECT_EQ(SaveFileMeta(Value::map({{"type", 5}})).type, "5");
}

TEST_F(WorldListTest, TheListIsOrderedNewestFirstAndSurvivesARestart) {
  // Added out of date order, so the sort decides the result rather than the insertion order: 300,
  // 200, 100.
  addWorld("old", 100);
  addWorld("newest", 300);
  addWorld("middle", 200);
  GlobalSave::updateSaveList();
  EXPECT_EQ(GlobalSave::organizedSaveList, (std::vector<std::string>{"newest", "middle", "old"}));
  // After restart, organizedSaveList is in order without another updateSaveList call, so loading
  // builds it.
  restart();
  EXPECT_EQ(GlobalSave::organizedSaveList, (std::vector<std::string>{"newest", "middle", "old"}));
  EXPECT_EQ(GlobalSave::saveList.find("middle")->visibleName, "Shown middle");
}

TEST_F(WorldListTest, NamesThatCouldLeaveTheSavesFolderAreRefusedOnLoad) {
  // A folder name takes 255 bytes at the most: a longer one could neither be
  // opened nor deleted, and so never leave the list.
  const std::string longest(255, 'L'), tooLong(256, 'L'), huge(10'000'000, 'H');
  Value list = Value::map();
  // Of these names only ok_1 and longest are kept. The rest carry a path part or separator, are
  // empty or a dot, hold a space or a double dot, or run past 255 bytes.
  for (const std::string& name : {std::string("../../escape"), std::string("a/b"), std::string(""), std::string("."),
                                  std::string("with space"), std::string("ok_1"), std::string("dots.."), longest,
                                  tooLong, huge}) {
    list.set(name, record(name, 1));
  }
  // Not a map, so it is refused as not a record rather than by its name.
  list.set("not_a_record", "text");
  GlobalSave::localStorage->data.set("saveList", list);
  // Written through the store directly, as a file on disk could hold it, so the checks happen on
  // load.
  GlobalSave::localStorage->save();
  orvane::LogCapture log;
  restart();
  EXPECT_EQ(GlobalSave::organizedSaveList, (std::vector<std::string>{"ok_1", longest}));
  EXPECT_TRUE(log.contains("Warning! World list entry refused, not a storage name: \"../../escape\"")) << log.text();
  EXPECT_TRUE(log.contains("Warning! World list entry refused, not a record: not_a_record")) << log.text();
  // Long names are quoted by their first 64 bytes, then their length in bytes.
  EXPECT_TRUE(log.contains("World list entry refused, not a storage name: \"" + std::string(64, 'L') +
                           "... (256 bytes)\""));
  EXPECT_TRUE(log.contains("World list entry refused, not a storage name: \"" + std::string(64, 'H') +
                           "... (10000000 bytes)\""));
  // A bound far below the 10 MB that quoting huge whole would take.
  EXPECT_LT(log.text().size(), 2000u) << "no line quotes a name of any length whole";
  // Quit: the store's exit save writes the list as it now stands.
  storage.app.onExit.dispatch(0);
  EXPECT_EQ(orvane::LocalStorage::peek("Settings", "Stonewick2")->get("saveList").asMap().keys(),
            (std::vector<std::string>{"ok_1", longest}))
      << "what was refused is not written back";
  // The file as it stood keeps every entry, the refused ones too.
  std::vector<std::string> copies;
  // Only the copy's "Settings.edited-" prefix is fixed, so the copy is found by that prefix.
  for (const auto& entry : fs::directory_iterator(storage.folder() + "/Stonewick2")) {
    if (entry.path().filename().string().rfind("Settings.edited-", 0) == 0) copies.push_back(entry.path().string());
  }
  ASSERT_EQ(copies.size(), 1u) << log.text();
  EXPECT_TRUE(log.contains("Warning! The file as it stood is kept as " + copies[0])) << log.text();
  // The copy reads back with the list exactly as it was written, refused entries included.
  EXPECT_EQ(orvane::Unserializer::read(orvane::platform::FileSystem::readText(copies[0])).get("saveList"), list);
}

// A list the game could have written, even in forms of its own (whole dates,
// a fraction of a date, the lowest seed), is read as it stands: nothing is
// warned or copied, and the file is written back byte for byte.
TEST_F(WorldListTest, AListWithNothingToPutRightIsNeitherCopiedNorChanged) {
  // A fractional date and a negative seed, forms the loader must accept unchanged.
  Value soak = record("Soak", 1700000000000.25, -7);
  soak.set("dateCreated", 1700000000);
  // INT32_MIN is the lowest seed, accepted as it stands.
  Value other = record("Other_2", 300, INT32_MIN);
  other.set("type", "creative");
  other.set("visibleName", "Ünïcode shown name");
  other.set("createdVersion", "0.7.0");
  // A default settings section is included too, so the whole file must come back unchanged, not
  // just the list.
  const std::string text = stored({{"saveList", Value::map({{"Soak", soak}, {"Other_2", other}})},
                                   {"settings", GlobalSave::defaultSettings.clone()}});
  fs::create_directories(storage.folder() + "/Stonewick2");
  std::ofstream(settingsPath()) << text;
  orvane::LogCapture log;
  restart();
  ASSERT_EQ(GlobalSave::saveList.size(), 2u) << log.text();
  EXPECT_EQ(GlobalSave::saveList.find("Soak")->seed, -7);
  EXPECT_EQ(GlobalSave::saveList.find("Other_2")->seed, INT32_MIN);
  storage.app.onExit.dispatch(0);
  EXPECT_FALSE(log.contains("Warning!")) << log.text();
  // Byte-for-byte equality shows the exit save left the text exactly as it was read.
  EXPECT_EQ(orvane::platform::FileSystem::readText(settingsPath()), text);
  // Only "Settings" may be in the folder: no edited copy and no other file is left.
  for (const auto& entry : fs::directory_iterator(storage.folder() + "/Stonewick2")) {
    EXPECT_EQ(entry.path().filename().string(), "Settings");
  }
}

// Every kind of value the game could not have written, under each of the
// eight keys of an entry: put right in the entry, one warning naming the
// entry, the key, what was read and what it is read as, and the settings file
// kept as it stood. Put right, the list reads quietly at the next start.
TEST_F(WorldListTest, EachValueOfTheWorldListPutRightIsWarnedAndTheFileKeptAsItStood) {
  // list and map stand for the two container kinds; in the warnings they print as [1,2] and {a =>
  // 1}.
  const Value list = Value::array({1, 2});
  const Value map = Value::map({{"a", 1}});
  // One row per key and stored form. read is what the entry holds after loading, and what the file
  // holds after the next save.
  const struct {
    const char* key;
    std::optional<Value> stored;  // nullopt: missing
    const char* warning;          // null: the value is fine
    Value read;
  } cases[] = {
      {"date", std::nullopt, "date is missing; read as 0.", 0},
      {"date", Value(), "date null is not a number; read as 0.", 0},
      {"date", true, "date true is not a number; read as 0.", 0},
      {"date", "yesterday", "date \"yesterday\" is not a number; read as 0.", 0},
      {"date", "1700", "date \"1700\" is a number written as text; read as 1700.", 1700},
      {"date", Value::rawDouble(1700000000000.5), nullptr, Value::rawDouble(1700000000000.5)},
      {"date", 1e300, "date 1e+300 is out of range; read as 0.", 0},
      {"date", list, "date [1,2] is not a number; read as 0.", 0},
      {"date", map, "date {a => 1} is not a number; read as 0.", 0},
      {"dateCreated", std::nullopt, "dateCreated is missing; read as 0.", 0},
      {"dateCreated", Value(), "dateCreated null is not a number; read as 0.", 0},
      {"dateCreated", false, "dateCreated false is not a number; read as 0.", 0},
      {"dateCreated", "yesterday", "dateCreated \"yesterday\" is not a number; read as 0.", 0},
      {"dateCreated", Value::rawDouble(-0.5), nullptr, Value::rawDouble(-0.5)},
      {"dateCreated", -1e300, "dateCreated -1e+300 is out of range; read as 0.", 0},
      {"dateCreated", list, "dateCreated [1,2] is not a number; read as 0.", 0},
      {"dateCreated", map, "dateCreated {a => 1} is not a number; read as 0.", 0},
      {"createdVersion", std::nullopt, "createdVersion is missing; read as \"\".", ""},
      {"createdVersion", Value(), "createdVersion null is not a text; read as \"\".", ""},
      {"createdVersion", true, "createdVersion true is not a text; read as \"\".", ""},
      {"createdVersion", "0.7.0", nullptr, "0.7.0"},
      {"createdVersion", 0.5, "createdVersion 0.5 is not a text; read as \"\".", ""},
      {"createdVersion", 1e300, "createdVersion 1e+300 is not a text; read as \"\".", ""},
      {"createdVersion", list, "createdVersion [1,2] is not a text; read as \"\".", ""},
      {"createdVersion", map, "createdVersion {a => 1} is not a text; read as \"\".", ""},
      {"lastOpenedVersion", std::nullopt, "lastOpenedVersion is missing; read as \"\".", ""},
      {"lastOpenedVersion", Value(), "lastOpenedVersion null is not a text; read as \"\".", ""},
      {"lastOpenedVersion", false, "lastOpenedVersion false is not a text; read as \"\".", ""},
      {"lastOpenedVersion", "9.9.9", nullptr, "9.9.9"},
      {"lastOpenedVersion", 0.5, "lastOpenedVersion 0.5 is not a text; read as \"\".", ""},
      {"lastOpenedVersion", 1e300, "lastOpenedVersion 1e+300 is not a text; read as \"\".", ""},
      {"lastOpenedVersion", list, "lastOpenedVersion [1,2] is not a text; read as \"\".", ""},
      {"lastOpenedVersion", map, "lastOpenedVersion {a => 1} is not a text; read as \"\".", ""},
      {"name", std::nullopt, "name is missing; read as \"Soak\".", "Soak"},
      {"name", Value(), "name null is not a text; read as \"Soak\".", "Soak"},
      {"name", true, "name true is not a text; read as \"Soak\".", "Soak"},
      {"name", 0.5, "name 0.5 is not a text; read as \"Soak\".", "Soak"},
      {"name", 1e300, "name 1e+300 is not a text; read as \"Soak\".", "Soak"},
      {"name", list, "name [1,2] is not a text; read as \"Soak\".", "Soak"},
      {"name", map, "name {a => 1} is not a text; read as \"Soak\".", "Soak"},
      {"visibleName", std::nullopt, "visibleName is missing; read as \"Soak\".", "Soak"},
      {"visibleName", Value(), "visibleName null is not a text; read as \"Soak\".", "Soak"},
      {"visibleName", true, "visibleName true is not a text; read as \"Soak\".", "Soak"},
      {"visibleName", "Wet cave", nullptr, "Wet cave"},
      {"visibleName", 0.5, "visibleName 0.5 is not a text; read as \"Soak\".", "Soak"},
      {"visibleName", 1e300, "visibleName 1e+300 is not a text; read as \"Soak\".", "Soak"},
      {"visibleName", list, "visibleName [1,2] is not a text; read as \"Soak\".", "Soak"},
      {"visibleName", map, "visibleName {a => 1} is not a text; read as \"Soak\".", "Soak"},
      {"type", std::nullopt, "type is missing; read as \"survival\".", "survival"},
      {"type", Value(), "type null is not a text; read as \"survival\".", "survival"},
      {"type", true, "type true is not a text; read as \"survival\".", "survival"},
      {"type", "creative", nullptr, "creative"},
      {"type", "hardcore", "type \"hardcore\" is not one the game knows; read as \"survival\".", "survival"},
      {"type", 0.5, "type 0.5 is not a text; read as \"survival\".", "survival"},
      {"type", 1e300, "type 1e+300 is not a text; read as \"survival\".", "survival"},
      {"type", list, "type [1,2] is not a text; read as \"survival\".", "survival"},
      {"type", map, "type {a => 1} is not a text; read as \"survival\".", "survival"},
      {"seed", std::nullopt, "seed is missing; read as 0.", 0},
      {"seed", Value(), "seed null is not a number; read as 0.", 0},
      {"seed", true, "seed true is not a number; read as 0.", 0},
      {"seed", "4242", "seed \"4242\" is a number written as text; read as 4242.", 4242},
      {"seed", "-7", "seed \"-7\" is a number written as text; read as -7.", -7},
      {"seed", "4242abc", "seed \"4242abc\" is not a number; read as 0.", 0},
      {"seed", "1e3", "seed \"1e3\" is not a number; read as 0.", 0},
      {"seed", "3000000000", "seed \"3000000000\" is not a number; read as 0.", 0},
      {"seed", -2147483648.0, nullptr, INT32_MIN},
      {"seed", 12.7, "seed 12.7 is not a whole number; read as 12.", 12},
      {"seed", -12.7, "seed -12.7 is not a whole number; read as -12.", -12},
      {"seed", 3e9, "seed 3000000000 is out of range; read as 0.", 0},
      {"seed", list, "seed [1,2] is not a number; read as 0.", 0},
      {"seed", map, "seed {a => 1} is not a number; read as 0.", 0},
  };
  const std::string folder = storage.folder() + "/Stonewick2";
  // Lists the kept copies. Each row starts with none, so the count belongs to that row alone.
  auto copies = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().rfind("Settings.edited-", 0) == 0) found.push_back(entry.path());
    }
    return found;
  };
  // Worked example: a seed stored as 12.7 reads as 12, with one warning and one copy. A numeric
  // 3e9 is out of range and reads as 0, and so does the text "3000000000", which is refused as not
  // a number.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + (c.stored ? c.stored->toString() : "missing"));
    // Wipes the settings file and any copies left by the previous row.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Every other key keeps the valid value record() gives it, so any warning must be about c.key.
    Value entry = record("Soak", 100, 4242);
    if (c.stored) {
      entry.set(c.key, *c.stored);
    } else {
      // Missing means the key is removed, not set to null; null is a row of its own.
      entry.remove(c.key);
    }
    const std::string text = stored({{"saveList", Value::map({{"Soak", entry}})}});
    std::ofstream(settingsPath()) << text;

    orvane::LogCapture log;
    restart();
    std::shared_ptr<SaveFileMeta> meta = GlobalSave::saveList.find("Soak");
    ASSERT_TRUE(meta);
    // serialize shows the value the entry now holds under c.key, whether it was corrected or not.
    EXPECT_EQ(meta->serialize().get(c.key), c.read) << meta->serialize().get(c.key).toString();
    const std::string warning = "Warning! The world list entry Soak's ";
    std::size_t warnings = 0;
    // Counts every occurrence of the entry's warning prefix; stepping by at + 1 finds each one
    // once.
    for (std::size_t at = log.text().find(warning); at != std::string::npos; at = log.text().find(warning, at + 1)) {
      ++warnings;
    }
    EXPECT_EQ(warnings, c.warning ? 1u : 0u) << log.text();
    if (c.warning) {
      // The trailing newline makes the match cover the whole message, not a prefix of a longer
      // one.
      EXPECT_TRUE(log.contains(warning + c.warning + "\n")) << log.text();
    }
    const std::vector<fs::path> kept = copies();
    ASSERT_EQ(kept.size(), c.warning ? 1u : 0u) << log.text();
    if (c.warning) {
      // The copy holds the file as it was before loading, not as it was put right.
      EXPECT_EQ(orvane::platform::FileSystem::readText(kept[0].string()), text);
      EXPECT_TRUE(log.contains("Warning! The file as it stood is kept as " + kept[0].string())) << log.text();
    }

    // What was put right is what the file holds from the next save on; the
    // other keys stay as they were.
    storage.app.onExit.dispatch(0);
    // Read straight from disk after the exit save.
    Value written = orvane::LocalStorage::peek("Settings", "Stonewick2")->get("saveList").get("Soak");
    EXPECT_EQ(written.get(c.key), c.read);
    // The expected entry: the one written, with only c.key replaced by its read value.
    entry.set(c.key, c.read);
    EXPECT_EQ(written, entry);

    orvane::LogCapture next;
    // A second start must find nothing to put right.
    restart();
    EXPECT_FALSE(next.contains("Warning!")) << next.text();
    // No second copy is made: the count stays at one where this row warned, and at zero elsewhere.
    EXPECT_EQ(copies().size(), c.warning ? 1u : 0u);
  }
}

TEST_F(WorldListTest, AWorldListLostWithADamagedSettingsFileIsRebuiltFromTheWorldsFolders) {
  // alpha's list entry, dated 5, is lost when the settings file is overwritten below. The rebuilt
  // entry takes its date from the data file's time instead.
  addWorld("alpha", 5);
  writeData("alpha", stored({{"gameMode", "creative"}, {"seed", 42}, {"char", player()}}), 1600000000);
  // The file times set the order: beta 1700000000, alpha 1600000000, gamma 1500000000, so newest
  // first is beta, alpha, gamma.
  writeData("beta", stored({{"seed", -7}, {"char", player()}}), 1700000000);
  // hardcore is not a mode the game knows. gamma is still found, but opens as survival.
  writeData("gamma", stored({{"gameMode", "hardcore"}, {"seed", 8}, {"char", player()}}), 1500000000);
  // Cut after 12 characters, so this data file cannot be read through.
  writeData("torn", stored({{"gameMode", "creative"}}).substr(0, 12), 1650000000);
  // Reads, but holds an array where a map is expected.
  writeData("with_list", orvane::Serializer::write(Value::array({1, 2})), 1650000000);
  writeData("dot.ted", stored({{"seed", 1}, {"char", player()}}), 1650000000);
  writeData("empty", stored({}), 1650000000);
  // A world folder with a region file but no data file.
  fs::create_directories(worldFolder("no_data"));
  std::ofstream(worldFolder("no_data") + "/0") << "b h";
  // A snapshot taken before the settings file is broken, compared after the rebuild.
  const auto before = savesFolder();
  // Unreadable text in place of the settings file loses the whole list.
  std::ofstream(settingsPath()) << "this is { not a store";

  orvane::LogCapture log;
  restart();
  EXPECT_EQ(GlobalSave::organizedSaveList, (std::vector<std::string>{"beta", "alpha", "gamma"})) << log.text();
  std::shared_ptr<SaveFileMeta> alpha = GlobalSave::saveList.find("alpha");
  ASSERT_TRUE(alpha);
  EXPECT_EQ(alpha->name, "alpha");
  // With no list entry to say otherwise, the shown name is the folder name.
  EXPECT_EQ(alpha->visibleName, "alpha");
  EXPECT_EQ(alpha->type, "creative");
  EXPECT_EQ(alpha->seed, 42);
  EXPECT_EQ(alpha->date, 1600000000000.0);
  // dateCreated takes the same file time as date.
  EXPECT_EQ(alpha->dateCreated, 1600000000000.0);
  EXPECT_EQ(alpha->createdVersion, Main::VERSION);
  // Both versions are the running game's.
  EXPECT_EQ(alpha->lastOpenedVersion, Main::VERSION);
  EXPECT_EQ(GlobalSave::saveList.find("beta")->type, "survival") << "the mode a world without one is played in";
  EXPECT_EQ(GlobalSave::saveList.find("beta")->seed, -7);
  EXPECT_EQ(GlobalSave::saveList.find("gamma")->type, "survival") << "the mode a world of an unknown one opens in";
  const std::string& lines = log.text();
  std::size_t said = 0;
  // Only one occurrence of "world list" is allowed in the log, the one in the rebuild report.
  for (std::size_t at = lines.find("world list"); at != std::string::npos; at = lines.find("world list", at + 1)) {
    ++said;
  }
  EXPECT_EQ(said, 1u) << lines;
  // Of the eight folders under saves, three are found and three are reported as left out.
  EXPECT_TRUE(log.contains("rebuilt it from " + storage.folder() +
                           "/Stonewick2/saves: 3 found (alpha, beta, gamma), 3 left out that cannot be opened\n"))
      << lines;
  EXPECT_EQ(savesFolder(), before) << "nothing in the worlds' folders is written, moved or removed";

  // Written at once: a start after a kill finds it in the new settings file.
  EXPECT_EQ(orvane::LocalStorage::peek("Settings", "Stonewick2")->get("saveList").asMap().keys(),
            (std::vector<std::string>{"alpha", "beta", "gamma"}));
  // Another start reads the rebuilt list from the new file and keeps the same order.
  restart();
  EXPECT_EQ(GlobalSave::organizedSaveList, (std::vector<std::string>{"beta", "alpha", "gamma"}));
}

TEST_F(WorldListTest, AWorldMissingFromTheListComesBackWhateverBecameOfTheSettingsFile) {
  // found is the one folder that must come back in every case.
  writeData("found", stored({{"gameMode", "creative"}, {"seed", 3}, {"char", player()}}), 1600000000);
  // Folders that must neither come onto the list nor change.
  writeData("empty", stored({}), 1600000000);
  writeData("torn", stored({{"seed", 5}, {"char", player()}}).substr(0, 14), 1600000000);
  writeData("dot.ted", stored({{"seed", 6}, {"char", player()}}), 1600000000);
  fs::create_directories(worldFolder("data_is_a_folder") + "/data");
  fs::create_directories(worldFolder("no_data"));
  std::ofstream(worldFolder("no_data") + "/0") << "b h";
  // A leftover temporary file beside empty's data must not make that folder count as a world.
  std::ofstream(worldFolder("empty") + "/data.tmp-orvane-0123456789abcdef") << "b y4:seedi4h";
  // A leftover temporary region file in found must not keep it from being found, and must stay
  // where it is.
  std::ofstream(worldFolder("found") + "/0.tmp-orvane-0123456789abcdef") << "b h";
  // Expected when the settings file or its list cannot be read at all.
  const std::string rebuilt = "The world list could not be read; rebuilt it from " + storage.folder() +
                              "/Stonewick2/saves: 1 found (found), 3 left out that cannot be opened\n";
  // Expected when the file reads but lacks the world: deleted, empty, without a list, or with an
  // entry that is not a record.
  const std::string addedBack = "Worlds missing from the world list were added back from " + storage.folder() +
                                "/Stonewick2/saves: 1 found (found), 3 left out that cannot be opened\n";
  struct Case {
    const char* what;
    std::function<void()> settings;
    std::string line;
  } cases[] = {
      {"deleted", [] {}, addedBack},
      {"a file that reads, with an empty list",
       [this] { std::ofstream(settingsPath()) << stored({{"saveList", Value::map()}, {"settings", Value::map()}}); },
       addedBack},
      {"a file that reads, without a list",
       [this] { std::ofstream(settingsPath()) << stored({{"settings", Value::map()}}); }, addedBack},
      {"an entry that is not a record",
       [this] { std::ofstream(settingsPath()) << stored({{"saveList", Value::map({{"found", 5}})}}); }, addedBack},
      {"torn", [this] { std::ofstream(settingsPath()) << stored({{"saveList", Value::map()}}).substr(0, 9); },
       rebuilt},
      {"a list, not a map",
       [this] { std::ofstream(settingsPath()) << orvane::Serializer::write(Value::array({1, 2})); }, rebuilt},
      {"a world list that is not a map",
       [this] { std::ofstream(settingsPath()) << stored({{"saveList", "lost"}}); }, rebuilt},
      {"a folder in its place", [this] { fs::create_directories(settingsPath() + "/inner"); }, rebuilt},
  };
  for (const Case& c : cases) {
    // Clears everything but the saves folder, so each case starts with only the settings file it
    // writes.
    for (const auto& entry : fs::directory_iterator(storage.folder() + "/Stonewick2")) {
      if (entry.path().filename() != "saves") fs::remove_all(entry.path());
    }
    // The case's settings file: written, left out, or replaced by a folder.
    c.settings();
    const auto before = savesFolder();
    orvane::LogCapture log;
    restart();
    EXPECT_EQ(GlobalSave::organizedSaveList, (std::vector<std::string>{"found"})) << c.what << "\n" << log.text();
    std::shared_ptr<SaveFileMeta> found = GlobalSave::saveList.find("found");
    ASSERT_TRUE(found) << c.what;
    EXPECT_EQ(found->type, "creative") << c.what;
    EXPECT_EQ(found->seed, 3) << c.what;
    // The 1600000000-second file time, in milliseconds.
    EXPECT_EQ(found->date, 1600000000000.0) << c.what;
    EXPECT_EQ(found->lastOpenedVersion, Main::VERSION) << c.what << ": the menu opens only an entry with a version";
    EXPECT_TRUE(log.contains(c.line)) << c.what << "\n" << log.text();
    EXPECT_EQ(savesFolder(), before) << c.what << ": nothing in the worlds' folders is written, moved or removed";
    std::optional<Value> file = orvane::LocalStorage::peek("Settings", "Stonewick2");
    ASSERT_TRUE(file) << c.what << ": saved at once";
    EXPECT_EQ(file->get("saveList").asMap().keys(), (std::vector<std::string>{"found"})) << c.what;
    EXPECT_EQ(file->get("saveList").get("found").get("lastOpenedVersion").toString(), Main::VERSION) << c.what;

    // On the list from now on: the next start finds nothing missing.
    orvane::LogCapture next;
    restart();
    EXPECT_EQ(GlobalSave::organizedSaveList, (std::vector<std::string>{"found"})) << c.what;
    EXPECT_FALSE(next.contains("world list")) << c.what << "\n" << next.text();
  }
}

// Entries that are not records are refused; a world whose folder is there
// comes back from it, and none of them is written back, by the save at once
// nor by the store's save at exit.
TEST_F(WorldListTest, EntriesThatAreNotRecordsAreRebuiltFromTheirFoldersAndNeverWrittenBack) {
  // folders each get a data file. addedBack names the entries expected back from those folders,
  // and listed names the entries the list holds afterwards, in iteration order.
  struct Case {
    const char* what;
    std::string settings;
    std::vector<std::string> folders;
    std::vector<std::string> addedBack;
    std::vector<std::string> listed;
  } cases[] = {
      {"a number and a text", "by8:saveListby9:Alpha_Onei5y8:Beta_Twoy3:foohy8:settingsbhh",
       {"Alpha_One", "Beta_Two"}, {"Alpha_One", "Beta_Two"}, {"Alpha_One", "Beta_Two"}},
      {"an empty record and a null",
       stored({{"saveList", Value::map({{"Alpha_One", Value::map()}, {"Beta_Two", Value()}})}}),
       {"Alpha_One", "Beta_Two"}, {"Beta_Two"}, {"Alpha_One", "Beta_Two"}},
      {"a world whose folder is gone",
       stored({{"saveList", Value::map({{"Gone", 5}, {"Alpha_One", record("Alpha_One", 100)}})}}),
       {"Alpha_One"}, {}, {"Alpha_One"}},
  };
  // In the first case both entries are not records and both folders exist, so both come back. In
  // the second, the empty map is a record and stays, and only the null is replaced. In the third,
  // Gone is not a record and has no folder, so it is dropped and nothing is added back.
  for (const Case& c : cases) {
    // A clean Stonewick2 folder for each case.
    fs::remove_all(storage.folder() + "/Stonewick2");
    fs::create_directories(storage.folder() + "/Stonewick2");
    for (const std::string& name : c.folders) {
      writeData(name, stored({{"seed", 11}, {"char", player()}}), 1600000000);
    }
    std::ofstream(settingsPath()) << c.settings;
    orvane::LogCapture log;
    restart();
    std::vector<std::string> names;
    // Names in the order saveList iterates them, compared with listed.
    for (const auto& [name, meta] : GlobalSave::saveList) names.push_back(name);
    EXPECT_EQ(names, c.listed) << c.what << "\n" << log.text();
    for (const std::string& name : c.addedBack) {
      EXPECT_EQ(GlobalSave::saveList.find(name)->name, name) << c.what;
      // An entry added back from its folder carries the running game's version.
      EXPECT_EQ(GlobalSave::saveList.find(name)->lastOpenedVersion, Main::VERSION) << c.what;
    }
    if (c.addedBack.empty()) {
      EXPECT_FALSE(log.contains("added back")) << c.what << "\n" << log.text();
    } else {
      // The report gives the count found, for example ": 2 found (" in the first case.
      EXPECT_TRUE(log.contains(": " + std::to_string(c.addedBack.size()) + " found (")) << c.what << "\n"
                                                                                       << log.text();
    }
    storage.app.onExit.dispatch(0);
    Value file = *orvane::LocalStorage::peek("Settings", "Stonewick2");
    EXPECT_EQ(file.get("saveList").asMap().keys(), c.listed) << c.what;
    // Every entry written is a map, so nothing that was refused reaches the file.
    for (const auto& [name, entry] : file.get("saveList").asMap()) EXPECT_TRUE(entry.isMap()) << c.what << " " << name;

    orvane::LogCapture next;
    // The next start reads the written list and must find nothing to refuse or add back.
    restart();
    EXPECT_FALSE(next.contains("refused")) << c.what << "\n" << next.text();
    EXPECT_FALSE(next.contains("world list")) << c.what << "\n" << next.text();
  }
  // An empty record is a record: each of its keys is put right as a missing
  // one is, and it is not replaced from the world's folder.
  std::ofstream(settingsPath()) << stored({{"saveList", Value::map({{"Alpha_One", Value::map()}})}});
  // The last case left Alpha_One's folder in place, so this shows the empty record is kept even
  // though the folder could replace it.
  orvane::LogCapture log;
  restart();
  std::shared_ptr<SaveFileMeta> kept = GlobalSave::saveList.find("Alpha_One");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->name, "Alpha_One");
  // An empty lastOpenedVersion, rather than the running one, shows the entry was not rebuilt from
  // the folder.
  EXPECT_EQ(kept->lastOpenedVersion, "");
  EXPECT_EQ(kept->date, 0);
  EXPECT_EQ(kept->seed, 0);
  EXPECT_TRUE(log.contains("Warning! The world list entry Alpha_One's seed is missing; read as 0.")) << log.text();
}

// A disk full, or a storage folder turned read-only, under a start that finds
// a world missing from the list: the list it puts together cannot be saved.
TEST_F(WorldListTest, AListThatCannotBeSavedAtStartIsKeptAndWrittenByTheNextSave) {
  // found is on disk but not on any list, so each start adds it back and tries to save the list.
  writeData("found", stored({{"seed", 3}, {"char", player()}}), 1600000000);
  struct Case {
    const char* what;
    std::function<void()> nextSave;
  } cases[] = {
      {"the settings saved from the menu", [] { GlobalSave::saveSettings(); }},
      {"the store's save at exit", [this] { storage.app.onExit.dispatch(0); }},
  };
  for (const Case& c : cases) {
    // With no settings file, the start below finds found missing.
    fs::remove(settingsPath());
    {
      orvane::LogCapture log;
      {
        // The disk is full only for this restart; the save that follows runs on a disk with room.
        FullDisk full;
        // A failed save at start must not throw out of loading.
        EXPECT_NO_THROW(restart()) << c.what;
      }
      EXPECT_EQ(GlobalSave::organizedSaveList, (std::vector<std::string>{"found"})) << c.what << "\n" << log.text();
      // Writes go through a "Settings.tmp-" file, so the failure names that path.
      const std::string line = "The world list could not be saved now; it is kept and saved again later: Cannot write " +
                               settingsPath() + ".tmp-";
      EXPECT_TRUE(log.contains(line)) << c.what << "\n" << log.text();
      EXPECT_NE(log.text().find("No space left on device\n"), std::string::npos) << log.text();
      // The first and last matches coincide, so the failure is logged once.
      EXPECT_EQ(log.text().find("could not be saved"), log.text().rfind("could not be saved")) << log.text();
      // No settings file: the failed write left nothing in its place.
      EXPECT_FALSE(fs::exists(settingsPath())) << c.what;
    }
    // This later save writes the list kept in memory.
    c.nextSave();
    std::optional<Value> file = orvane::LocalStorage::peek("Settings", "Stonewick2");
    ASSERT_TRUE(file) << c.what;
    EXPECT_EQ(file->get("saveList").asMap().keys(), (std::vector<std::string>{"found"})) << c.what;
    EXPECT_EQ(file->get("saveList").get("found").get("lastOpenedVersion").toString(), Main::VERSION) << c.what;
  }
}

// The same disk under the menus: a world renamed, forgotten or opened, the
// settings left and a texture pack cleared each save the settings file.
TEST_F(WorldListTest, SavesFromTheMenusOnAFullDiskAreLoggedAndKeptForTheNextSave) {
  // line is the start of each case's log message. kept tells whether a file shows that case's
  // change.
  struct Case {
    const char* what;
    const char* line;
    std::function<void()> save;
    std::function<bool(const Value& file)> kept;
  } cases[] = {
      {"a world renamed", "The world list", [] { SaveManager::editWorld("w", "Renamed"); },
       [](const Value& f) { return f.get("saveList").get("w").get("visibleName").toString() == "Renamed"; }},
      {"a world forgotten", "The world list", [] { SaveManager::forgetWorld("gone", {}); },
       [](const Value& f) { return !f.get("saveList").has("gone"); }},
      {"the settings left", "The settings",
       [] {
         GlobalSave::particleQuality = 3;
         GlobalSave::saveSettings();
       },
       [](const Value& f) { return f.get("settings").get("particleQuality").toInt() == 3; }},
      {"the texture pack cleared", "The texture pack", [] { GlobalSave::saveTexturePack(nullptr); },
       [](const Value& f) { return f.get("settings").has("texturePack") && f.get("settings").get("texturePack").isNull(); }},
  };
  for (const Case& c : cases) {
    // Each case starts with a restart, then w and gone are saved while the disk still has room.
    restart();
    addWorld("w", 100);
    addWorld("gone", 200);
    {
      orvane::LogCapture log;
      // Full only around the one save under test.
      FullDisk full;
      EXPECT_NO_THROW(c.save()) << c.what;
      EXPECT_TRUE(log.contains(std::string(c.line) + " could not be saved now; it is kept and saved again later: "))
          << c.what << "\n" << log.text();
    }
    std::optional<Value> before = orvane::LocalStorage::peek("Settings", "Stonewick2");
    ASSERT_TRUE(before) << c.what;
    // The change must not be on disk yet, since the save failed.
    EXPECT_FALSE(c.kept(*before)) << c.what << ": written on the full disk";
    // The exit save, on a disk with room, writes what was kept.
    storage.app.onExit.dispatch(0);
    std::optional<Value> after = orvane::LocalStorage::peek("Settings", "Stonewick2");
    ASSERT_TRUE(after) << c.what;
    EXPECT_TRUE(c.kept(*after)) << c.what << ": not written by the next save";
  }
}

// A first start with no files at all creates neither a settings file nor a saves folder, and logs
// nothing about the list.
TEST_F(WorldListTest, AFirstStartWritesNothing) {
  orvane::LogCapture log;
  restart();
  EXPECT_EQ(GlobalSave::saveList.size(), 0u);
  EXPECT_FALSE(log.contains("world list")) << log.text();
  EXPECT_FALSE(fs::exists(settingsPath()));
  EXPECT_FALSE(fs::exists(storage.folder() + "/Stonewick2/saves"));
}

// The rename survives a restart, so editWorld saved it; the key and name stay "w".
TEST_F(WorldListTest, RenamingChangesOnlyTheShownName) {
  addWorld("w", 100);
  SaveManager::editWorld("w", "A new name");
  restart();
  EXPECT_EQ(GlobalSave::saveList.find("w")->visibleName, "A new name");
  EXPECT_EQ(GlobalSave::saveList.find("w")->name, "w");
}

TEST_F(WorldListTest, DeletingAWorldRemovesItsWholeFolderAndItsEntry) {
  addWorld("doomed", 100);
  addWorld("other", 200);
  // The data file lists regions -1, 0 and 1, but the folder also holds region 2 and a
  // data.corrupt-1 file. All of them go, because the whole folder is removed, not just what is
  // listed.
  writeWorld("doomed", {"-1", "0", "1"}, {"-1", "0", "1", "2"});
  std::ofstream(worldFolder("doomed") + "/data.corrupt-1") << "x";
  writeWorld("other", {"0"}, {"0"});
  int calls = 0;
  // The callback runs once when deletion succeeds.
  EXPECT_TRUE(SaveManager::deleteWorld("doomed", [&] { ++calls; }));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(fs::exists(worldFolder("doomed")));
  // The other world's files are untouched.
  EXPECT_TRUE(fs::exists(worldFolder("other") + "/0"));
  EXPECT_FALSE(GlobalSave::saveList.has("doomed"));
  // The exit save must not bring the folder back.
  storage.app.onExit.dispatch(0);
  EXPECT_FALSE(fs::exists(worldFolder("doomed"))) << "nothing writes it back at exit";
  restart();
  GlobalSave::updateSaveList();
  EXPECT_EQ(GlobalSave::organizedSaveList, (std::vector<std::string>{"other"}));
}

// With no folder on disk, deleting still succeeds, calls back once and drops the entry.
TEST_F(WorldListTest, AWorldWithoutFilesIsDeletedAtOnce) {
  addWorld("listed_only", 100);
  int calls = 0;
  EXPECT_TRUE(SaveManager::deleteWorld("listed_only", [&] { ++calls; }));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(GlobalSave::saveList.has("listed_only"));
  EXPECT_FALSE(fs::exists(worldFolder("listed_only")));
}

TEST_F(WorldListTest, RegionNamesFromTheDataFileNeverReachAPath) {
  addWorld("w", 100);
  // Besides "0", the listed names include "../../Settings", which would reach the settings file if
  // used as a path.
  writeWorld("w", {"0", "../../Settings", "1e3", " 1"}, {"0"});
  fs::create_directories(storage.folder() + "/Stonewick2");
  // A file beside Settings that must survive as well.
  std::ofstream(storage.folder() + "/Stonewick2/keep") << "must stay";
  orvane::LogCapture log;
  // nullptr means no callback.
  EXPECT_TRUE(SaveManager::deleteWorld("w", nullptr));
  EXPECT_TRUE(log.contains("lists a region that is not a region x: \"../../Settings\"")) << log.text();
  EXPECT_TRUE(fs::exists(storage.folder() + "/Stonewick2/Settings"));
  EXPECT_TRUE(fs::exists(storage.folder() + "/Stonewick2/keep"));
  EXPECT_FALSE(fs::exists(worldFolder("w")));
  // regionX accepts only the plain decimal form of an int32, with an optional minus. The lowest
  // value is written -2147483647 - 1 because 2147483648 does not fit an int before negation.
  const std::pair<const char*, std::int32_t> good[] = {{"0", 0}, {"-1", -1}, {"150", 150}, {"-2147483648", -2147483647 - 1}};
  for (const auto& [name, x] : good) EXPECT_EQ(SavePaths::regionX(name), x) << name;
  // "-0", "01" and "+1" are refused even though they read as numbers.
  for (const char* bad : {"", "-", "01", "+1", "1.5", "x", "2147483648", "-0"}) {
    EXPECT_EQ(SavePaths::regionX(bad), std::nullopt) << bad;
  }
}

TEST_F(WorldListTest, ANameThatIsNotAStorageNameIsNeverDeleted) {
  fs::create_directories(storage.folder() + "/Stonewick2/saves/x");
  orvane::LogCapture log;
  int calls = 0;
  // Each name either leads out of a single folder under saves, is empty, or holds a space; "x/.."
  // would name saves itself.
  for (const char* name : {"..", "../saves", "x/..", "", "a b"}) {
    // Refused names return false and never call back.
    EXPECT_FALSE(SaveManager::deleteWorld(name, [&] { ++calls; })) << name;
  }
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(fs::exists(storage.folder() + "/Stonewick2/saves/x"));
  EXPECT_TRUE(log.contains("not a storage name"));
}

TEST_F(WorldListTest, TheWorldLastPlayedStopsSavingItselfWhenDeleted) {
  addWorld("played", 100);
  // The world's own data store, saved once so the folder exists before the world is opened.
  auto store = std::make_shared<LocalStorage>("/Stonewick2/saves/played/data", "/");
  store->data.set("seed", 1);
  store->save();
  // The world is the current game when it is deleted.
  World::currentGame = World::fromNew("played", store, 1, "survival");
  EXPECT_TRUE(SaveManager::deleteWorld("played", nullptr));
  // The exit save of the open world must not recreate the folder.
  storage.app.onExit.dispatch(0);
  EXPECT_FALSE(fs::exists(worldFolder("played")));
}

// Deleted from the list right after a save, while the disk still writes the
// world's files: none of them comes back.
TEST_F(WorldListTest, AWorldDeletedWhileItsSavesAreStillWritingStaysDeleted) {
  addWorld("played", 100);
  auto store = std::make_shared<LocalStorage>("/Stonewick2/saves/played/data", "/");
  World::currentGame = World::fromNew("played", store, 1, "survival");
  // While disk is in scope, saveAll's writes are still pending when deleteWorld runs.
  SlowDisk disk;
  // Brings region 0 into the world so saveAll has a region file to write.
  World::currentGame->getRegion(0);
  World::currentGame->saveAll();
  EXPECT_TRUE(SaveManager::deleteWorld("played", nullptr));
  EXPECT_FALSE(fs::exists(worldFolder("played")));
  // Lets every pending write finish before checking that none of them recreated the folder.
  orvane::platform::FileSystem::waitForBackgroundWrites();
  storage.app.onExit.dispatch(0);
  EXPECT_FALSE(fs::exists(worldFolder("played")));
}

}  // namespace
