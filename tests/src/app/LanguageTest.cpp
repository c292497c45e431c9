/*
 * Tests language lookups and loading. A missing key returns the key itself and is logged once,
 * rebuild hooks run in the order they were added, and the shipped files load with English first
 * and a translation over it. Tests that load files use GameState to put the language, settings and
 * texture state back afterwards. They count rebuilds with a hook of their own.
 */
#include "app/Language.h"

#include <gtest/gtest.h>

#include "app/GlobalSave.h"
#include "orvane/Log.h"
#include "src/app/GameState.h"

TEST(Language, MissingKeyIsLoggedOnceAndStandsForItself) {
  Language::strings.erase("SOME_MISSING_KEY");
  orvane::LogCapture log;
  EXPECT_EQ(Language::get("SOME_MISSING_KEY"), "SOME_MISSING_KEY");
  EXPECT_TRUE(log.contains("Language.cpp:"));
  EXPECT_TRUE(log.contains(": Error: Language string not found: SOME_MISSING_KEY\n"));
  log.clear();
  EXPECT_EQ(Language::get("SOME_MISSING_KEY"), "SOME_MISSING_KEY");
  EXPECT_EQ(log.text(), "");

  // A text added after the miss is returned, so the earlier miss does not stick to the key.
  Language::strings["SOME_MISSING_KEY"] = "found now";
  EXPECT_EQ(Language::get("SOME_MISSING_KEY"), "found now");
}

TEST(Language, RebuildsRunInRegistrationOrder) {
  // The hook list is shared static state, so it is copied here and restored after the test.
  auto saved = Language::tableRebuilds;
  Language::tableRebuilds.clear();
  std::string order;
  Language::addTableRebuild([&] { order += "blocks "; });
  Language::addTableRebuild([&] { order += "objects"; });
  Language::rebuildTables();
  EXPECT_EQ(order, "blocks objects");
  Language::tableRebuilds = saved;
}

// --- loading the shipped files ------------------------------------------------

namespace {

class LanguageLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    Language::strings.clear();
    // GameState, built first as a member, has cleared the hooks, so this counter is the only one
    // registered. Its destructor puts the old list back, which drops this hook that captures the
    // fixture.
    Language::addTableRebuild([this] { ++rebuilds; });
  }
  GameState state;
  int rebuilds = 0;
};

}  // namespace

TEST_F(LanguageLoading, EnglishLoadsAtStartWithTheVersionLabel) {
  Language::initLanguage();
  EXPECT_EQ(GlobalSave::selectedLanguage, "en-US");
  EXPECT_EQ(Language::get("CLICK_TO_PLAY"), "Click to play");
  EXPECT_EQ(Language::get("LIGHT_GREEN"), "light green");
  EXPECT_EQ(Language::version, "Alpha 0.8.1");
  // A single rebuild shows that the start loaded English alone.
  EXPECT_EQ(rebuilds, 1);
  ASSERT_EQ(Language::languageMap.size(), 4u);
  EXPECT_EQ(Language::languageMap.at("de")->name, "Deutsch");
  EXPECT_FALSE(Language::languageMap.at("en-US")->translator.has_value());
  std::vector<std::string> order;
  for (const auto& record : Language::languageList) order.push_back(record.file);
  EXPECT_EQ(order, (std::vector<std::string>{"en-US", "es-MX", "de", "pt-BR"}));
}

TEST_F(LanguageLoading, ATranslationLoadsOverEnglishAndKeysOnlyItHasStay) {
  Language::initLanguage();
  rebuilds = 0;
  Language::loadByCode("de");
  // Loading a translation reads English first and then the translation, and each load rebuilds the
  // tables.
  EXPECT_EQ(rebuilds, 2) << "English first, then German";
  EXPECT_EQ(Language::get("CLICK_TO_PLAY"), "Zum Spielen klicken");
  Language::loadByCode("es-MX");
  EXPECT_EQ(GlobalSave::selectedLanguage, "es-MX");
  EXPECT_EQ(Language::get("CLICK_TO_PLAY"), "Haz clic para jugar");
  EXPECT_EQ(Language::version, "Alfa 0.8.1");
  // German texts remain where the Spanish file has no such key, since loads merge into the table
  // rather than clear it.
  EXPECT_EQ(Language::get("DANGLING_ROCKS"), "Hängende Felsen");
  EXPECT_EQ(Language::get("STALAGMITE"), "Stalagmit");
  rebuilds = 0;
  Language::loadByCode("en-US");
  EXPECT_EQ(rebuilds, 1) << "English is read once";
  EXPECT_EQ(Language::get("CLICK_TO_PLAY"), "Click to play");
}

TEST_F(LanguageLoading, AMissingOrBrokenFileKeepsEnglish) {
  Language::initLanguage();
  struct Case {
    std::string code;
    std::string content;  // empty: no such file
  } cases[] = {
      {"fr", ""},
      {"de", "{ \"strings\": { \"main_menu\": { \"CLICK_TO_PLAY\": \"Kl"},
      {"de", "[1, 2, 3]"},
      {"de", "{ \"info\": {} }"},
      {"de", "{ \"strings\": { \"main_menu\": { \"CLICK_TO_PLAY\": 5 } } }"},
      // Nothing of a file that fails part way is kept.
      {"de", "{ \"strings\": { \"main_menu\": { \"CLICK_TO_PLAY\": \"Klick\" }, \"items\": 5 } }"},
      // Deep nesting where a text belongs is refused without recursing into it.
      {"de", "{ \"strings\": { \"main_menu\": { \"CLICK_TO_PLAY\": " + std::string(200000, '[') +
                 std::string(200000, ']') + " } } }"},
  };
  for (const Case& c : cases) {
    // A case with empty content registers no file, so the load finds none. For "de" the broken
    // text replaces the registered German file, and GameState registers the shipped files again
    // when the fixture ends.
    if (!c.content.empty()) game_assets::put("assets/languages/" + c.code + ".json", c.content);
    orvane::LogCapture log;
    rebuilds = 0;
    Language::loadByCode(c.code);
    EXPECT_TRUE(log.contains(": Error: Language file couldn't be loaded: assets/languages/" + c.code + ".json\n"))
        << c.content << "\n" << log.text();
    EXPECT_EQ(Language::get("CLICK_TO_PLAY"), "Click to play") << c.content;
    EXPECT_EQ(Language::version, "Alpha 0.8.1");
    EXPECT_EQ(GlobalSave::selectedLanguage, c.code);
    EXPECT_EQ(rebuilds, 1) << "only the English load rebuilt the tables";
  }
}
