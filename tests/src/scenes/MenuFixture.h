#pragma once

// The game root with its main menu, in the real English texts, for scripted
// frames of the menus and the pause menu; pointer gestures on their widgets
// as a player's click reaches the game: the pointer rests on a control,
// presses and releases it, a frame each.

#include <cstdint>
#include <string>

#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/TextCache.h"
#include "app/UI.h"
#include "scenes/Scene_MainMenu.h"
#include "src/scenes/GameSceneFixture.h"

class MenuTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    Language::initLanguage();
    GlobalSave::loadSettings();
    scenes::Scene_MainMenu::menuTimer = 0;
    scenes::Scene_MainMenu::nextMenu.clear();
    scenes::Scene_MainMenu::mouseButtonStates = {};
    scenes::Scene_MainMenu::fields.clear();
    UI::selectedGUI.clear();
    main.mainMenuScene = scenes::Scene_Base::create<scenes::Scene_MainMenu>("mainMenu", main.scene);
  }
  void TearDown() override {
    main.mainMenuScene.reset();
    scenes::Scene_MainMenu::fields.clear();
    UI::selectedGUI.clear();
    GameSceneTest::TearDown();
  }

  scenes::Scene_MainMenu& menu() { return *main.mainMenuScene; }
  // The menu current at a page, shown at once.
  void showMenuPage(const std::string& page) {
    main.currentScene = main.mainMenuScene;
    scenes::Scene_MainMenu::menuFrame = page;
    frame();
  }
  // A click at a scene point: a frame hovering, a frame pressed, and the
  // frame of the release, in which a button acts.
  void clickAt(double x, double y) {
    pointAt(x, y);
    frame();
    main.onMouseDown(x, y, 0);
    frame();
    main.onMouseUp(x, y, 0);
    frame();
  }
  // Frames until a page change has run its course.
  void settle() {
    for (int i = 0; i < 100 && scenes::Scene_MainMenu::menuTimer > 0; ++i) frame();
  }
  void tap(std::int32_t key) {
    press(key);
    frame();
    release(key);
  }

  // Whether the last frame drew the text (with its cache-key suffix): every
  // frame takes one from a text's count, and drawing it starts it at 10.
  static bool shown(const std::string& text, const std::string& suffix = "") {
    auto found = TextCache::entityCache.find("t_" + text + suffix);
    return found != TextCache::entityCache.end() && found->second.expires == 9;
  }
  // The colour of the text (0xRRGGBB) as last drawn; 0x1000000 when never.
  static std::uint32_t textColour(const std::string& text, const std::string& suffix = "") {
    auto found = TextCache::entityCache.find("t_" + text + suffix);
    if (found == TextCache::entityCache.end()) return 0x1000000u;
    const orvane::Color& c = found->second.color;
    return (c.get_r() << 16) | (c.get_g() << 8) | c.get_b();
  }
};
