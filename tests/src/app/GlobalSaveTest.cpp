/*
 * Tests how GlobalSave loads, checks and stores the game's settings through the engine's local
 * storage. It uses a temporary storage folder and a fake window whose frame rate reflects the fps
 * limit. Tests often call restart to read the store anew, so a value only counts as stored if it
 * survives that. Bad input is tried case by case: unusable values, texture packs of the wrong size
 * or type, and settings files that cannot be read. Files that cannot be read must be moved aside
 * next to the settings path with one warning logged.
 */
#include "app/GlobalSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Base64.h"
#include "app/Language.h"
#include "app/Textures.h"
#include "orvane/Image.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "src/app/GameState.h"
#include "support/FakeWindow.h"
#include "support/StorageTestFolder.h"

namespace {

namespace fs = std::filesystem;
using orvane::Value;

// Members are built in order and destroyed in reverse, so state saves the shared static state
// first and puts it back last, after the window and storage folder are gone.
class GlobalSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points the storage's app at the fake window, whose frame rate the tests read after settings
    // load.
    storage.app.setWindow(&window);
    Textures::inputTextures.clear();
    Language::initLanguage();
  }
  // Detaches the window before the fixture's window member is destroyed.
  void TearDown() override { storage.app.setWindow(nullptr); }

  std::string settingsPath() const { return storage.folder() + "/Stonewick2/Settings"; }

  // What a second start does: the store is read anew.
  void restart() {
    GlobalSave::reset();
    Textures::inputTextures.clear();
    // The rate is set back to 30 so a test sees whether loading settings sets it; a limit of 0
    // must give 144.
    window.setFrameRate(30);
    Language::initLanguage();
    GlobalSave::loadSettings();
  }

  // Puts a value into the stored settings as an edited file would hold it.
  void storeSetting(const std::string& key, const Value& value) {
    GlobalSave::getSettings().set(key, value);
    GlobalSave::localStorage->save();
  }

  std::vector<fs::path> movedAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(storage.folder() + "/Stonewick2")) {
      // rfind from position 0 can only match at the start, so this keeps the files whose names
      // begin with Settings.corrupt-.
      if (entry.path().filename().string().rfind("Settings.corrupt-", 0) == 0) found.push_back(entry.path());
    }
    return found;
  }

  GameState state;
  StorageTestFolder storage;
  orvane::test::FakeWindow window;
};

// The values a first start takes; tests expect them again whenever stored settings cannot be used.
void expectDefaults() {
  EXPECT_EQ(GlobalSave::pixelLightingFactor, 1);
  EXPECT_TRUE(GlobalSave::blockBorders);
  EXPECT_EQ(GlobalSave::particleQuality, 10);
  EXPECT_EQ(GlobalSave::mouseBlockBehavior, 1);
  EXPECT_EQ(GlobalSave::selectedLanguage, "en-US");
  EXPECT_EQ(GlobalSave::fpsLimit, 0);
}

std::shared_ptr<orvane::Image> patternImage(std::uint32_t width, std::uint32_t height) {
  auto image = std::make_shared<orvane::Image>(width, height, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    // Each pixel is opaque, with x shifted up eight bits and the low byte of y at the bottom, so
    // rows and columns differ and a shifted or cut image fails the comparison.
    for (std::uint32_t x = 0; x < width; ++x) image->setPixel(x, y, 0xFF000000u | (x << 8) | (y & 0xFF), true);
  }
  return image;
}

TEST_F(GlobalSaveTest, FirstStartTakesTheDefaults) {
  GlobalSave::loadSettings();
  ASSERT_TRUE(GlobalSave::localStorage);
  expectDefaults();
  EXPECT_EQ(window.frameRate(), 144);
  EXPECT_EQ(Language::get("CLICK_TO_PLAY"), "Click to play");
  Value settings = GlobalSave::getSettings();
  std::vector<std::string> keys = settings.asMap().keys();
  // The order of keys is checked as well, and texturePack is absent until a pack is saved.
  EXPECT_EQ(keys, (std::vector<std::string>{"pixelLightingFactor", "blockBorders", "particleQuality",
                                             "mouseBlockBehavior", "selectedLanguage", "fpsLimit"}));
  EXPECT_FALSE(settings.has("texturePack"));
  EXPECT_TRUE(GlobalSave::localStorage->data.get("saveList").isMap());
}

TEST_F(GlobalSaveTest, SettingsSurviveARestart) {
  GlobalSave::loadSettings();
  GlobalSave::pixelLightingFactor = 8;
  GlobalSave::blockBorders = false;
  GlobalSave::particleQuality = 5;
  GlobalSave::mouseBlockBehavior = 3;
  GlobalSave::setFpsLimit(50);
  // loadByCode sets selectedLanguage, which saveSettings then stores.
  Language::loadByCode("de");
  GlobalSave::saveSettings();

  restart();
  EXPECT_EQ(GlobalSave::pixelLightingFactor, 8);
  EXPECT_FALSE(GlobalSave::blockBorders);
  EXPECT_EQ(GlobalSave::particleQuality, 5);
  EXPECT_EQ(GlobalSave::mouseBlockBehavior, 3);
  EXPECT_EQ(GlobalSave::fpsLimit, 50);
  EXPECT_EQ(window.frameRate(), 50);
  EXPECT_EQ(GlobalSave::selectedLanguage, "de");
  EXPECT_EQ(Language::get("CLICK_TO_PLAY"), "Zum Spielen klicken");
}

TEST_F(GlobalSaveTest, AFrameRateLimitAppliesAtOnceButIsStoredOnlyBySaving) {
  GlobalSave::loadSettings();
  GlobalSave::setFpsLimit(30);
  EXPECT_EQ(window.frameRate(), 30);
  GlobalSave::setFpsLimit(0);
  EXPECT_EQ(window.frameRate(), 144);
  GlobalSave::setFpsLimit(30);
  // This limit of 30 is applied but never saved, so restart reads 0 back and the window returns to
  // 144.
  restart();
  EXPECT_EQ(GlobalSave::fpsLimit, 0);
  EXPECT_EQ(window.frameRate(), 144);
}

TEST_F(GlobalSaveTest, AnUnknownStoredLanguageFallsBackToEnglish) {
  GlobalSave::loadSettings();
  storeSetting("selectedLanguage", "fr");
  orvane::LogCapture log;
  restart();
  EXPECT_TRUE(log.contains("Language fr is not found")) << log.text();
  EXPECT_EQ(GlobalSave::selectedLanguage, "en-US");
  EXPECT_EQ(Language::get("CLICK_TO_PLAY"), "Click to play");
  // The stored value is left as it was; only the running language falls back.
  EXPECT_EQ(GlobalSave::getSettings().get("selectedLanguage").asString(), "fr") << "kept until the next save";
}

TEST_F(GlobalSaveTest, AStoredTexturePackIsRestoredAndCanBeCleared) {
  GlobalSave::loadSettings();
  auto pack = patternImage(512, 256);
  GlobalSave::saveTexturePack(pack);
  // The pack is 512 * 256 * 4 = 524288 bytes, and ceil(524288 / 3) * 4 = 174763 * 4 = 699052
  // Base64 characters.
  EXPECT_EQ(GlobalSave::getSettings().get("texturePack").asString().size(), 699052u);

  restart();
  ASSERT_EQ(Textures::inputTextures.count("textures.png"), 1u);
  auto restored = Textures::inputTextures["textures.png"];
  EXPECT_EQ(restored->width, 512u);
  EXPECT_EQ(restored->height, 256u);
  EXPECT_TRUE(restored->imageLoaded);
  EXPECT_EQ(restored->getPixels(), pack->getPixels());

  // Clearing stores a null under the key rather than removing it.
  GlobalSave::saveTexturePack(nullptr);
  EXPECT_TRUE(GlobalSave::getSettings().has("texturePack"));
  EXPECT_TRUE(GlobalSave::getSettings().get("texturePack").isNull());
  restart();
  EXPECT_EQ(Textures::inputTextures.count("textures.png"), 0u);
}

TEST_F(GlobalSaveTest, ABadStoredTexturePackIsDroppedAndTheDefaultStays) {
  GlobalSave::loadSettings();
  std::string rightSize = Base64::encode(patternImage(512, 256)->getPixels());
  std::string notBase64 = rightSize;
  // One character replaced with '*' leaves the length right but puts text outside the Base64
  // alphabet.
  notBase64[1000] = '*';
  // Each case is the wrong size, not Base64, or not a string. Every one must log the failure,
  // store a null and leave the default texture and settings.
  struct Case {
    const char* what;
    Value stored;
  } cases[] = {
      {"one row short", Base64::encode(patternImage(512, 255)->getPixels())},
      {"a pixel too many", Base64::encode(std::vector<std::uint8_t>(512 * 256 * 4 + 4, 7))},
      {"not Base64", notBase64},
      {"unpadded", rightSize.substr(0, rightSize.size() - 1)},
      {"empty", ""},
      {"a number", 5},
      {"a map", Value::map({{"w", 512}})},
  };
  for (const Case& c : cases) {
    storeSetting("texturePack", c.stored);
    orvane::LogCapture log;
    restart();
    EXPECT_TRUE(log.contains("Failed to load texture pack from settings.,")) << c.what << "\n" << log.text();
    EXPECT_EQ(Textures::inputTextures.count("textures.png"), 0u) << c.what;
    EXPECT_TRUE(GlobalSave::getSettings().has("texturePack")) << c.what;
    EXPECT_TRUE(GlobalSave::getSettings().get("texturePack").isNull()) << c.what;
    expectDefaults();
  }
}

TEST_F(GlobalSaveTest, AnUnreadableSettingsFileIsMovedAsideAndTheGameStartsWithDefaults) {
  // The folder must exist before a settings file can be written into it.
  fs::create_directories(storage.folder() + "/Stonewick2");
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"not serialization text", "this is { not a store"},
      {"torn", "b y8:settingsb y19:pixelLightingFactori8"},
      {"a list, not a map", "a i1 i2 h"},
  };
  for (const Case& c : cases) {
    // Files moved aside by an earlier case are removed so that each case finds exactly one.
    for (const auto& old : movedAside()) fs::remove(old);
    std::ofstream(settingsPath()) << c.content;
    orvane::LogCapture log;
    restart();
    ASSERT_EQ(movedAside().size(), 1u) << c.what << "\n" << log.text();
    // find and rfind agree only if "Warning!" occurs at most once, so a second warning for the
    // same file fails the check.
    EXPECT_EQ(log.text().find("Warning!"), log.text().rfind("Warning!")) << c.what << "\n" << log.text();
    EXPECT_TRUE(log.contains("Warning! Unreadable store " + settingsPath() + " (")) << c.what << "\n" << log.text();
    EXPECT_TRUE(log.contains(") moved to " + movedAside()[0].string() + "\n")) << c.what << "\n" << log.text();
    expectDefaults();
    EXPECT_EQ(window.frameRate(), 144) << c.what;
    EXPECT_TRUE(GlobalSave::localStorage) << c.what;
  }
}

TEST_F(GlobalSaveTest, SettingsOrAWorldListThatIsNotAMapGiveDefaults) {
  GlobalSave::loadSettings();
  // A world list entry is saved first, then settings are replaced with a string, to show that a
  // bad settings value leaves the readable world list in place.
  GlobalSave::saveList.set("kept", std::make_shared<SaveFileMeta>(Value::map({{"name", "kept"}})));
  GlobalSave::saveSaveList();
  GlobalSave::localStorage->data.set("settings", "not a map");
  GlobalSave::localStorage->save();
  orvane::LogCapture log;
  restart();
  ASSERT_EQ(movedAside().size(), 1u);
  EXPECT_TRUE(log.contains("Warning! The settings file holds a \"settings\" that is not a map; using defaults; the "
                           "file is kept as " + movedAside()[0].string() + "\n"))
      << log.text();
  expectDefaults();
  EXPECT_TRUE(GlobalSave::saveList.has("kept")) << "the readable part stays";

  // A world list stored as an array gives an empty list, and the store holds a map again after
  // loading.
  GlobalSave::localStorage->data.set("saveList", Value::array({1, 2}));
  GlobalSave::localStorage->save();
  restart();
  EXPECT_EQ(GlobalSave::saveList.size(), 0u);
  EXPECT_TRUE(GlobalSave::localStorage->data.get("saveList").isMap());
}

TEST_F(GlobalSaveTest, SettingsOutsideWhatTheGameOffersTakeTheirDefaults) {
  GlobalSave::loadSettings();
  // Each value is out of range or of the wrong type; blockBorders stored as 0 reads as false
  // rather than taking the default true.
  storeSetting("pixelLightingFactor", 0);
  storeSetting("particleQuality", 1000000);
  storeSetting("mouseBlockBehavior", "two");
  storeSetting("fpsLimit", -5);
  storeSetting("blockBorders", 0);
  orvane::LogCapture log;
  restart();
  EXPECT_EQ(GlobalSave::pixelLightingFactor, 1);
  EXPECT_EQ(GlobalSave::particleQuality, 10);
  EXPECT_EQ(GlobalSave::mouseBlockBehavior, 1);
  EXPECT_EQ(GlobalSave::fpsLimit, 0);
  EXPECT_FALSE(GlobalSave::blockBorders);
  EXPECT_TRUE(log.contains("Setting pixelLightingFactor has the unusable value 0; using 1")) << log.text();

  // 4.9 is cut toward zero to 4, and the string "yes" for blockBorders reads as true.
  storeSetting("pixelLightingFactor", 4.9);
  storeSetting("particleQuality", 5);
  storeSetting("fpsLimit", 30);
  storeSetting("blockBorders", "yes");
  restart();
  EXPECT_EQ(GlobalSave::pixelLightingFactor, 4) << "a fraction is cut";
  EXPECT_EQ(GlobalSave::particleQuality, 5);
  EXPECT_EQ(window.frameRate(), 30);
  EXPECT_TRUE(GlobalSave::blockBorders);
}

TEST_F(GlobalSaveTest, AFolderWhereTheSettingsFileShouldBeIsMovedAside) {
  // A folder with content stands where the settings file belongs; it must be moved aside whole,
  // and a later save writes a regular file in its place.
  fs::create_directories(settingsPath() + "/inner");
  orvane::LogCapture log;
  GlobalSave::loadSettings();
  ASSERT_TRUE(GlobalSave::localStorage) << log.text();
  expectDefaults();
  ASSERT_EQ(movedAside().size(), 1u);
  EXPECT_TRUE(fs::is_directory(movedAside()[0].string() + "/inner"));
  EXPECT_TRUE(log.contains("Warning! Unreadable store " + settingsPath() + " (it is a folder) moved to " +
                           movedAside()[0].string() + "\n"))
      << log.text();
  GlobalSave::saveSettings();
  EXPECT_TRUE(fs::is_regular_file(settingsPath()));
}

}  // namespace
