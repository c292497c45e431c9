// The screens the menu draws itself: the title, the game-type choice, help
// and credits, and the choice of the screen to draw each frame.
#include <array>

#include "app/Language.h"
#include "app/Main.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Rectangle.h"
#include "scenes/Scene_MainMenu.h"

namespace scenes {
namespace {

// The wide buttons of the menu's screens.
constexpr double kBarScale = 1.2;
// This is the bar width in 16-pixel cells, passed to addButton2 together with kBarScale.
constexpr std::int32_t kBarWidth = 15;

// The callback keeps the pointer to a string literal. The page changes through changeMenuScreen,
// so the new page shows at the transition's halfway point rather than at once.
Scene_MainMenu::Callback goTo(const char* screen) {
  return [screen] { Scene_MainMenu::changeMenuScreen(screen); };
}

}  // namespace

// This is a linear match against the seven page names that renderWorldPages draws.
bool Scene_MainMenu::isWorldPage(const std::string& id) {
  static const std::array<std::string, 7> kPages = {"confirmLoadFuture", "confirmDelete", "failLoad", "cannotOpen",
                                                    "worldInfo",         "editWorld",     "newWorld"};
  for (const std::string& page : kPages) {
    if (page == id) return true;
  }
  return false;
}

void Scene_MainMenu::renderScreen() {
  const std::string frame = menuFrame;
  if (frame == "main") {
    renderTitleScreen();
  } else if (frame == "spomp") {
    renderGameTypeScreen();
  } else if (frame == "multiplayer") {
    // Only the frame elements.
  } else if (frame == "help") {
    renderHelpScreen();
  } else if (frame == "credits") {
    renderCreditsScreen();
  } else if (frame.rfind("settings", 0) == 0) {
    // This branch is reached by a prefix match, so "settings" and "settings1" to "settings4" all
    // come here. A name that no branch matches draws only what logic draws around the screen.
    renderSettings(*scene, *menuData);
  } else if (frame == "singleplayer") {
    renderWorldList();
  } else if (isWorldPage(frame)) {
    renderWorldPages();
  }
}

void Scene_MainMenu::renderTitleScreen() {
  addButton2(Language::get("PLAY_BUTTON"), 144, 160, goTo("singleplayer"), kBarScale, *scene, *menuData, kBarWidth);
  addButton2(Language::get("SETTINGS"), 144, 210, goTo("settings"), kBarScale, *scene, *menuData, kBarWidth);
  addButton2(Language::get("INFO"), 144, 260, goTo("help"), kBarScale, *scene, *menuData, kBarWidth);
  // The update notice and the news line run after the bars, so their quads follow the bars' quads
  // in the pool.
  renderUpdateNotice();
  renderNewsLine();
}

void Scene_MainMenu::renderGameTypeScreen() {
  const double h = Main::screenHeight;
  drawString(Language::get("SELECT_GAME_TYPE") + ":", 20, 110, 25, *scene, 1, 0xFFFFFF, 0, 0x000000u, 0, 300, true,
             "title");
  addButton2(Language::get("SINGLEPLAYER"), 144, 160, goTo("singleplayer"), kBarScale, *scene, *menuData, kBarWidth);
  addButton2(Language::get("MULTIPLAYER"), 144, 210, goTo("multiplayer"), kBarScale, *scene, *menuData, kBarWidth,
             true);
  addButton2(Language::get("BACK_BUTTON"), 144, h - 50, goTo("main"), kBarScale, *scene, *menuData, kBarWidth);
}

void Scene_MainMenu::renderHelpScreen() {
  const double w = Main::screenWidth, h = Main::screenHeight;
  drawString(Language::get("INFO"), 0, 110, 30, *scene, 1, 0xFFFFFF, 0, 0x000000u, 1, w, true, "title");
  drawString(Language::get("TMP_HELP_TEXT"), 0, 150, 20, *scene, 1, 0xFFFFFF, 0, 0x000000u, 1, w);
  addButton2(Language::get("CREDITS"), 144, 160, goTo("credits"), kBarScale, *scene, *menuData, kBarWidth);
  addButton2(Language::get("BACK_BUTTON"), 144, h - 50, goTo("main"), kBarScale, *scene, *menuData, kBarWidth);
}

void Scene_MainMenu::renderCreditsScreen() {
  const double w = Main::screenWidth, h = Main::screenHeight;
  fillRect(*menuData, orvane::Rectangle(w / 2 - 224, 112, 448, 200), 0xFF000000u);
  fillRect(*menuData, orvane::Rectangle(w / 2 - 224, 110, 448, 200), 0xFF223344u);
  drawString(Language::get("CREDITS"), 20, 110, 25, *scene, 1, 0xFFFFFF, 0, 0x000000u, 0, 300, true, "title");
  drawString(Language::get("BY_QUENBROOK"), w / 2 - 150, 130, 25, *scene, 1, 0xFFFFFF, 0, 0x000000u, 1, 300, true,
             "credits");
  drawString(Language::get("TRANSLATORS") + ":", w / 2 - 192, 170, 20, *scene, 1, 0xFFFFFF, 0, 0x000000u, 0, 300,
             true, "credits");
  // Names fill a grid four wide, with 96-pixel columns and 20-pixel rows starting at y 195. For
  // example, the fifth name (drawn = 4) opens row 1 at x = w/2 - 192, y = 215.
  std::int32_t drawn = 0;
  for (const Language::LanguageRecord& language : Language::languageList) {
    // Languages without a translator are skipped and leave no gap, since drawn counts only the
    // names shown.
    if (!language.translator) continue;
    // Each name keeps a text of its own: two languages by one translator
    // would otherwise share one cached text, shown only at the last place.
    drawString(*language.translator, w / 2 - 192 + 96 * (drawn % 4), 195 + 20 * (drawn / 4), 18, *scene, 1,
               0xFFFFFF, 0, 0x000000u, 0, 96, true, "credits" + std::to_string(drawn));
    ++drawn;
  }
  // Below the last row of translators (one row up when there are none).
  const std::int32_t rowsAbove = drawn > 0 ? (drawn - 1) / 4 : -1;
  // Four names give rowsAbove 0 and y 235, and five give 1 and y 255. With none, rowsAbove is -1
  // and y is 215, 45 pixels under the translators' label at 170.
  drawString(Language::get("FONT") + ": Jagged Dreams", w / 2 - 192, 235 + 20 * rowsAbove, 20, *scene, 1, 0xFFFFFF,
             0, 0x000000u, 0, 300, true, "credits");
  // The Back bar sits 50 pixels above the bottom at any screen height, the same as on the help and
  // game-type screens.
  addButton2(Language::get("BACK_BUTTON"), 144, h - 50, goTo("main"), kBarScale, *scene, *menuData, kBarWidth);
}

}  // namespace scenes
