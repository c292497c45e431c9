// The lines of the world-information page, and that reading them leaves the
// world's files as they were.
#include "scenes/WorldInfoReader.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/SaveFileMeta.h"
#include "app/SaveManager.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "src/app/GameState.h"
#include "orvane/platform/FileSystem.h"
#include "support/SlowDisk.h"
#include "support/StorageTestFolder.h"

namespace {

namespace fs = std::filesystem;
using orvane::Value;
using scenes::WorldInfoReader;
using WorldInfo = scenes::Scene_MainMenu::WorldInfo;

// Reads the whole file as raw bytes, so the tests can compare it byte for byte with the text that
// was written.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Local time is UTC while a test runs, so that dates read the same anywhere.
class WorldInfoReaderTest : public ::testing::Test {
 protected:
  // The old TZ is saved before it is overwritten so that TearDown can put it back; tzset makes the
  // C time functions pick up UTC now rather than at some later call.
  void SetUp() override {
    if (const char* tz = getenv("TZ")) previousTz_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
    // Language and settings are loaded before any test, so the page's labels such as "Unknown!"
    // are ready when a reader builds its lines.
    Language::initLanguage();
    GlobalSave::loadSettings();
  }
  // Restores TZ, or removes it if it was unset before, then calls tzset again so later tests see
  // the host's own time zone.
  void TearDown() override {
    if (previousTz_) {
      setenv("TZ", previousTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  // Builds a list entry whose seed is 7, so a test can tell the list's seed from a data file's
  // seed. A version of std::nullopt stores an empty Value and "" stores an empty string; the tests
  // expect "Unknown!" for both.
  static SaveFileMeta meta(double date, double dateCreated, std::optional<std::string> version = "0.8.1") {
    Value versionValue = version ? Value(*version) : Value();
    return SaveFileMeta(Value::map({{"date", date},
                                    {"dateCreated", dateCreated},
                                    {"createdVersion", versionValue},
                                    {"lastOpenedVersion", versionValue},
                                    {"name", "w"},
                                    {"visibleName", "Shown"},
                                    {"type", "survival"},
                                    {"seed", 7}}));
  }
  // The save's data file lives under the test's storage folder, at Stonewick2/saves/<name>/data.
  std::string dataPath(const std::string& name) const {
    return storage.folder() + "/Stonewick2/saves/" + name + "/data";
  }
  // A data file written by hand in the reader's other form ("o" records),
  // which a store saving it would rewrite: its bytes tell whether anything
  // wrote it.
  void writeData(const std::string& name, const std::string& text) {
    // The world's folder is created first, because the stream below would fail to open in a folder
    // that does not exist.
    fs::create_directories(fs::path(dataPath(name)).parent_path());
    std::ofstream(dataPath(name), std::ios::binary) << text;
  }

  GameState state;
  StorageTestFolder storage;

 private:
  std::optional<std::string> previousTz_;
};

// Dates are milliseconds since the epoch, shown in UTC under SetUp's time zone. Zero and negative
// values show "Before now..." rather than a date.
TEST_F(WorldInfoReaderTest, DatesShowTheDayAndTheUnpaddedHourAndMinute) {
  struct Case {
    double milliseconds;
    const char* line;
  } cases[] = {
      {1704445500000.0, "Jan. 5, 2024, 9:5"},    // 2024-01-05 09:05:00
      {1704445500999.0, "Jan. 5, 2024, 9:5"},    // the seconds do not show
      {1719792000000.0, "July 1, 2024, 0:0"},    // midnight
      {1735689599000.0, "Dec. 31, 2024, 23:59"},
      {1.0, "Jan. 1, 1970, 0:0"},
      {0.0, "Before now..."},
      {-1000.0, "Before now..."},
  };
  for (const Case& c : cases) EXPECT_EQ(WorldInfoReader::dateLine(c.milliseconds), c.line) << c.milliseconds;
}

// A data file that holds a spawn point supplies the seed (99 over the list's 7). A file without a
// spawn point, or no file at all, falls back to the list entry's seed.
TEST_F(WorldInfoReaderTest, APlayedWorldShowsItsOwnSeedAndSpawnPointAndANewOneTheListsSeed) {
  writeData("played", "oy4:seedi99y9:spawnSpotoy1:xd12.7y1:yd-190.2gg");
  WorldInfo played = WorldInfoReader::read("played", meta(1704445500000.0, 0));
  EXPECT_EQ(played.seed, "99");
  EXPECT_EQ(played.spawnSpot, "x:12, y:190");
  EXPECT_EQ(played.date, "Jan. 5, 2024, 9:5");
  EXPECT_EQ(played.dateCreated, "Before now...");
  EXPECT_EQ(played.createdVersion, "0.8.1");
  EXPECT_EQ(played.lastOpenedVersion, "0.8.1");

  writeData("fresh", "oy4:seedi99y9:inventoryahg");
  WorldInfo fresh = WorldInfoReader::read("fresh", meta(0, 0, ""));
  EXPECT_EQ(fresh.seed, "7") << "no spawn point: the list entry's seed";
  EXPECT_EQ(fresh.spawnSpot, "Unknown!");
  EXPECT_EQ(fresh.createdVersion, "Unknown!");
  EXPECT_EQ(fresh.lastOpenedVersion, "Unknown!");

  WorldInfo missing = WorldInfoReader::read("nothing_on_disk", meta(0, 0, std::nullopt));
  EXPECT_EQ(missing.seed, "7");
  EXPECT_EQ(missing.spawnSpot, "Unknown!");
  EXPECT_EQ(missing.createdVersion, "Unknown!");
}

// A new world saved before it was entered has no spawn point yet: its
// spot is found on top of the ground when it is played.
TEST_F(WorldInfoReaderTest, ASpawnPointNotWorkedOutYetIsShownAsNotKnownYet) {
  writeData("unentered", "oy4:seedi99y9:spawnSpotoy1:xi50y1:yd-199.5gg");
  WorldInfo info = WorldInfoReader::read("unentered", meta(1, 1));
  EXPECT_EQ(info.spawnSpot, "Not known yet");
  EXPECT_EQ(info.seed, "99");
}

// The page opened while the disk still writes the world's last save shows
// that save, not the one before it.
TEST_F(WorldInfoReaderTest, TheInformationOfAWorldStillBeingWrittenIsThatOfItsLastSave) {
  writeData("w", "oy4:seedi1y9:spawnSpotoy1:xd1y1:yd-2gg");
  // The slow disk holds the background write below in flight, so the read must return the pending
  // text (seed 99) and not the older file (seed 1) that is still on disk.
  SlowDisk disk;
  orvane::platform::FileSystem::writeAtomicInBackground(dataPath("w"), "oy4:seedi99y9:spawnSpotoy1:xd5y1:yd-6gg");
  WorldInfo info = WorldInfoReader::read("w", meta(1, 1));
  EXPECT_EQ(info.seed, "99");
  EXPECT_EQ(info.spawnSpot, "x:5, y:6");
}

// Three kinds of file are tried: a readable record, text in another form, and text that is not
// serialization at all. After the read and the exit event, the bytes must be unchanged and the
// folder must still hold one entry.
TEST_F(WorldInfoReaderTest, ReadingWritesNothingNowOrAtExitAndMovesNothingAside) {
  const char* texts[] = {"oy4:seedi99y9:spawnSpotoy1:xd1y1:yd2gg", "by4:seedi9", "not serialization text"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    writeData("w", text);
    WorldInfoReader::read("w", meta(1, 1));
    storage.app.onExit.dispatch(0);
    EXPECT_EQ(readFile(dataPath("w")), text);
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(dataPath("w")).parent_path()), fs::directory_iterator()),
              1)
        << "nothing moved aside or added";
  }
}

// The world is first put in the save list and written out, then read through the list's own entry.
// This shows that deleting the world after showing its page is not undone when the exit event
// fires.
TEST_F(WorldInfoReaderTest, AWorldWhoseInformationWasShownStaysDeletedAfterExit) {
  writeData("w", "oy4:seedi99y9:spawnSpotoy1:xd1y1:yd2gg");
  GlobalSave::saveList.set("w", std::make_shared<SaveFileMeta>(meta(1, 1)));
  GlobalSave::saveSaveList();
  WorldInfoReader::read("w", *GlobalSave::saveList.find("w"));
  EXPECT_TRUE(SaveManager::deleteWorld("w", nullptr));
  storage.app.onExit.dispatch(0);
  EXPECT_FALSE(fs::exists(storage.folder() + "/Stonewick2/saves/w"));
}

TEST_F(WorldInfoReaderTest, ANameThatIsNotAStorageNameReadsNoFile) {
  fs::create_directories(storage.folder() + "/Stonewick2");
  // A data file sits one level above the saves folder, where ".." or "a/.." could lead. Each bad
  // name must give an empty map rather than that file's contents.
  std::ofstream(storage.folder() + "/Stonewick2/data") << "oy4:seedi99y9:spawnSpotoy1:xd1y1:yd2gg";
  for (const char* name : {"..", "", "a/.."}) {
    Value data = WorldInfoReader::readData(name);
    EXPECT_TRUE(data.isMap() && data.size() == 0) << name;
  }
}

}  // namespace
