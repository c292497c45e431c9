// The settings pages in scripted frames of the main menu and of the pause
// menu: what each button changes, what it marks, and which button saves.
#include <gtest/gtest.h>

#include "app/Textures.h"
#include "orvane/LocalStorage.h"
#include "src/scenes/MenuFixture.h"
#include "world/WorldChunk.h"

namespace {

using scenes::Scene_MainMenu;

// The pages' small buttons take the pointer over their whole face; a point
// a few pixels below a button's y lies on it.
constexpr double kDown = 4;
// The Back buttons: the hub's, and every page's.
constexpr double kHubBackX = 80, kPageBackX = 100;

class SettingsTest : public MenuTest {
 protected:
  // The stored value of a setting, as the next start would read it.
  orvane::Value stored(const char* key) {
    // A fresh read of the stored settings. Its save-on-exit listener is removed so that this
    // reading copy does not save on exit.
    orvane::LocalStorage store("Settings", "Stonewick2");
    store.removeSaveOnExitListener();
    return store.data.get("settings").get(key);
  }
  void pageBack() {
    clickAt(kPageBackX, H - 50 + kDown);
    settle();
  }
  // Whether the small button with this label and x is drawn disabled.
  static bool disabled(const std::string& label, double x) {
    // 0x225577 is the text colour the widgets test shows for a disabled small button. A small
    // button's id is "button" followed by its x.
    return textColour(label, "button" + orvane::Value(x).toString()) == 0x225577;
  }
};

// Rows sit at y 145 for lighting, 215 for particles and borders, and 285 for the frame rate. Each
// click sets the value its column stands for. A frame later, that button is drawn disabled as the
// current choice.
TEST_F(SettingsTest, TheGraphicsButtonsSetTheirValueAndMarkTheCurrentOne) {
  showMenuPage("settings3");
  EXPECT_TRUE(disabled("Smooth", 348)) << "the default 1";
  EXPECT_FALSE(disabled("2x2", 540));
  struct Case {
    const char* what;
    double x, y;
    std::int32_t value;
    std::int32_t* setting;
    const char* label;
  } cases[] = {
      {"2x2 lighting", 540, 145, 8, &GlobalSave::pixelLightingFactor, "2x2"},
      {"blocky lighting", 636, 145, 16, &GlobalSave::pixelLightingFactor, "Blocky"},
      {"4x4 lighting", 444, 145, 4, &GlobalSave::pixelLightingFactor, "4x4"},
      {"reduced particles", 594, 215, 5, &GlobalSave::particleQuality, "Reduced"},
      {"minimum particles", 690, 215, 1, &GlobalSave::particleQuality, "Minimum"},
      {"50 frames", 444, 285, 50, &GlobalSave::fpsLimit, "50"},
      {"30 frames", 540, 285, 30, &GlobalSave::fpsLimit, "30"},
  };
  for (const Case& c : cases) {
    clickAt(c.x, c.y + kDown);
    EXPECT_EQ(*c.setting, c.value) << c.what;
    frame();
    EXPECT_TRUE(disabled(c.label, c.x)) << c.what << ": marked as the current choice";
  }
  // The window's rate changes as soon as fpsLimit is set. Maximum is stored as 0 and gives the
  // window 144.
  EXPECT_EQ(window.frameRate(), 30) << "the window's rate follows at once";
  EXPECT_FALSE(disabled("Maximum", 348));
  clickAt(348, 285 + kDown);
  EXPECT_EQ(GlobalSave::fpsLimit, 0);
  EXPECT_EQ(window.frameRate(), 144) << "0 is the most the window does";

  // The disabled button of the current value does nothing.
  GlobalSave::pixelLightingFactor = 8;
  frame();
  clickAt(540, 145 + kDown);
  EXPECT_EQ(GlobalSave::pixelLightingFactor, 8);

  // The button at 348 in the particle row toggles blockBorders, and its label shows the current
  // state.
  EXPECT_TRUE(shown("On", "button348"));
  clickAt(348, 215 + kDown);
  EXPECT_FALSE(GlobalSave::blockBorders);
  frame();
  EXPECT_TRUE(shown("Off", "button348"));
  clickAt(348, 215 + kDown);
  EXPECT_TRUE(GlobalSave::blockBorders);
}

TEST_F(SettingsTest, InAGameLightingAndBordersRebuildTheWorldsLightAndChunks) {
  auto game = playing();
  ASSERT_GT(world->loadedChunks.keys().size(), 0u);
  // Every chunk starts at staleLighting -1, so any value that has changed after the click shows
  // the chunk was marked for relighting.
  for (const std::string& key : world->loadedChunks.keys()) (*world->loadedChunks.find(key))->staleLighting = -1;
  tap(27);
  // The page is set straight to settings3 in the pause menu, with no transition.
  Scene_MainMenu::menuFrame = "settings3";
  frame();
  clickAt(636, 145 + kDown);
  EXPECT_EQ(GlobalSave::pixelLightingFactor, 16);
  std::size_t stale = 0;
  for (const std::string& key : world->loadedChunks.keys()) stale += (*world->loadedChunks.find(key))->staleLighting != -1;
  EXPECT_EQ(stale, world->loadedChunks.keys().size()) << "every chunk is lit again";

  clickAt(348, 215 + kDown);
  EXPECT_FALSE(GlobalSave::blockBorders);
  // Turning borders off drops every loaded chunk, so they are all built again.
  EXPECT_EQ(world->loadedChunks.keys().size(), 0u) << "every chunk is drawn again";
}

TEST_F(SettingsTest, TheControlsPageSetsTheMouseSchemeAndDescribesIt) {
  // Right-click is the default choice at x 327. Shift-click at 471 sets mouseBlockBehavior to 2.
  // Each choice has its own info line.
  showMenuPage("settings4");
  EXPECT_TRUE(disabled("Right-click", 327));
  EXPECT_TRUE(shown(Language::get("RIGHT_CLICK_INFO"), "info"));
  clickAt(471, 195 + kDown);
  EXPECT_EQ(GlobalSave::mouseBlockBehavior, 2);
  frame();
  EXPECT_TRUE(disabled("Shift-click", 471));
  EXPECT_FALSE(disabled("Right-click", 327));
  EXPECT_TRUE(shown(Language::get("SHIFT_CLICK_INFO"), "info"));

  // A value that matches none of the three choices marks no button and shows no info line.
  GlobalSave::mouseBlockBehavior = 7;
  frame();
  for (auto [label, x] : {std::pair{"Right-click", 327.0}, {"Shift-click", 471.0}, {"Click and hold", 615.0}}) {
    EXPECT_FALSE(disabled(label, x)) << label;
  }
  for (const char* info : {"RIGHT_CLICK_INFO", "SHIFT_CLICK_INFO", "HOLD_CLICK_INFO"}) {
    EXPECT_FALSE(shown(Language::get(info), "info")) << info;
  }
}

// A language applies at once: the title is drawn in it on the next frame. It is stored only when
// the page's Back is pressed, so until then the store still holds en-US. The test reloads en-US at
// the end because the loaded language is shared state.
TEST_F(SettingsTest, ALanguageButtonLoadsItsLanguageAtOnce) {
  GlobalSave::saveSettings();
  showMenuPage("settings1");
  ASSERT_EQ(Language::languageList.size(), 4u);
  EXPECT_TRUE(shown("Languages", "title"));
  const Language::LanguageRecord& second = Language::languageList[1];
  clickAt(W / 2 - 64, 125 + kDown);
  EXPECT_EQ(GlobalSave::selectedLanguage, second.file);
  frame();
  EXPECT_FALSE(shown("Languages", "title"));
  EXPECT_TRUE(shown(Language::get("LANGUAGES"), "title")) << "drawn in " << second.file;
  EXPECT_EQ(stored("selectedLanguage").toString(), "en-US") << "saved only by Back";
  pageBack();
  EXPECT_EQ(stored("selectedLanguage").toString(), second.file);
  Language::loadByCode("en-US");
}

// A page's Back at x 100 stores the live settings and returns to the hub. The hub's Back at x 80
// goes to main without saving, so particleQuality 5 never reaches the store, which keeps 10.
TEST_F(SettingsTest, OnlyAPagesBackButtonSavesAndTheHubGoesToMainWithoutSaving) {
  GlobalSave::saveSettings();
  showMenuPage("settings3");
  clickAt(540, 145 + kDown);
  EXPECT_EQ(GlobalSave::pixelLightingFactor, 8);
  EXPECT_EQ(stored("pixelLightingFactor").toInt(0), 1) << "live, not yet stored";
  pageBack();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "settings");
  EXPECT_EQ(stored("pixelLightingFactor").toInt(0), 8);

  GlobalSave::particleQuality = 5;
  clickAt(kHubBackX, H - 40 + kDown);
  settle();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "main");
  EXPECT_EQ(stored("particleQuality").toInt(0), 10) << "the hub does not save";
}

// Hub links at y 140, 180, 220 and 260 lead to settings3, settings4, settings1 and settings2. An
// unknown page name draws only the Back button, and that Back returns to the hub.
TEST_F(SettingsTest, TheHubLeadsToEveryPageAndAnUnknownPageShowsOnlyBack) {
  const struct {
    double y;
    const char* page;
  } links[] = {{140, "settings3"}, {180, "settings4"}, {220, "settings1"}, {260, "settings2"}};
  for (const auto& link : links) {
    showMenuPage("settings");
    clickAt(kHubBackX, link.y + kDown);
    settle();
    EXPECT_EQ(Scene_MainMenu::menuFrame, link.page);
  }
  showMenuPage("settings9");
  EXPECT_TRUE(shown("Back", "button2"));
  for (const char* title : {"Settings", "Languages", "Texture packs", "Graphics/Quality", "Controls"}) {
    EXPECT_FALSE(shown(title, "title")) << title;
  }
  pageBack();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "settings");
}

// An error is drawn in red after "Error!" and a success in green after "Yay!". Leaving the page
// clears the message.
TEST_F(SettingsTest, TexturePackMessagesShowInTheirColourUntilThePageChanges) {
  Textures::texturePackError = "not 512 by 256";
  showMenuPage("settings2");
  EXPECT_EQ(textColour("Error! not 512 by 256"), 0xFF0000u);
  EXPECT_TRUE(shown("Error! not 512 by 256"));
  Textures::texturePackError.clear();
  Textures::texturePackSuccess = "pack.png";
  frame();
  EXPECT_EQ(textColour("Yay! pack.png"), 0x00FF00u);
  pageBack();
  EXPECT_TRUE(Textures::texturePackSuccess.empty());
}

}  // namespace
