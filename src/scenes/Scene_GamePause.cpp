// The pause menu over the world, and save-and-quit. The pause menu keeps no
// page of its own: it shows the main menu's page state, so that the
// settings pages run in it unchanged.
#include <memory>
#include <optional>
#include <string>

#include "app/Language.h"
#include "app/Main.h"
#include "app/Textures.h"
#include "orvane/Log.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Rectangle.h"
#include "orvane/Scene.h"
#include "scenes/Scene_Game.h"
#include "scenes/Scene_MainMenu.h"
#include "world/World.h"

namespace scenes {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
// The main menu's wide buttons.
constexpr double kButtonX = 144, kButtonScale = 1.2;
constexpr std::int32_t kButtonWidth = 15;
// The words of a save that failed, and the red of the menus' errors.
constexpr double kFailureX = 240;
constexpr std::uint32_t kFailureRed = 0xFF0000;

}  // namespace

void Scene_Game::renderPauseMenu() {
  Main& main = *Main::Instance;
  const double w = Main::screenWidth, h = Main::screenHeight;
  orvane::QuadPoolEntity& pool = *pauseEntity;
  orvane::Scene& target = *scene;
  pool.clearPool();
  fillRect(pool, orvane::Rectangle(0, 0, w, h), 0xAA003366);
  Scene_MainMenu::runMenuTransition(main.timeDelta);
  // Every row of the panel's texture is the same, so it shows the same
  // stretched to any height.
  if (const std::shared_ptr<orvane::Rectangle>& panel = Textures::get("menuBG")) draw(pool, *panel, 1, 0, 0, h, 0, 0);

  std::string& page = Scene_MainMenu::menuFrame;
  if (page == "main") page = "pause";
  if (page == "pause") {
    drawString(Language::get("PAUSED"), 0, 70, 33, target, 1, kWhite, 0, kBlack, 1, w, true, "title");
    Scene_MainMenu::addButton2(Language::get("UNPAUSE"), kButtonX, 100, [this] { paused = false; }, kButtonScale,
                               target, pool, kButtonWidth);
    Scene_MainMenu::addButton2(Language::get("SETTINGS"), kButtonX, 150,
                               [] { Scene_MainMenu::changeMenuScreen("settings"); }, kButtonScale, target, pool,
                               kButtonWidth);
    Scene_MainMenu::addButton2(Language::get("SAVE_AND_QUIT"), kButtonX, 250, [this] { exitGame(); }, kButtonScale,
                               target, pool, kButtonWidth);
    if (saveFailure) {
      // Right of the buttons, where the panel leaves the screen free.
      drawString(Language::get("SAVE_FAILED"), kFailureX, 190, 20, target, 1, kWhite, 0, kBlack, 1, w - kFailureX);
      // The player reads the why; the log keeps the rest.
      drawString(World::reasonOf(*saveFailure), kFailureX, 250, 20, target, 1, kFailureRed, 0, kBlack, 1,
                 w - kFailureX);
    }
  } else if (page.rfind("help", 0) == 0) {
    if (page.size() > 4 && page[4] == '1') {
      drawString(Language::get("INFO"), 0, 110, 40, target, 1, kWhite, 0, kBlack, 1, w, true, "title");
      drawString(Language::get("TMP_HELP_TEXT"), 0, 150, 20, target, 1, kWhite, 0, kBlack, 1, w);
    }
    Scene_MainMenu::addButton2(Language::get("BACK_BUTTON"), kButtonX, h - 50,
                               [] { Scene_MainMenu::changeMenuScreen("pause"); }, kButtonScale, target, pool,
                               kButtonWidth);
  } else if (page.rfind("settings", 0) == 0) {
    Scene_MainMenu::renderSettings(target, pool, true);
  }
  drawString(Language::get("BY_QUENBROOK"), w - 105, h - 30, 20, target, 1, kWhite, 0, kBlack, 2, 100);
  drawString(Language::version, w - 105, 5, 20, target, 1, kWhite, 0, kBlack, 2, 100);

  pool.resetUnusedQuads();
  target.draw(pauseEntity);
}

void Scene_Game::exitGame() {
  saveFailure = leaveWorld();
  if (saveFailure) {
    // Nothing is lost: the world stays in memory as it is, the page says
    // why, and the button tries again.
    ORVANE_LOG("Save and quit stays in world " + world->saveName + ", paused: it could not be saved");
    return;
  }
  if (Main* main = Main::Instance) main->currentScene = main->mainMenuScene;
  Scene_MainMenu::showMenuScreen("main");
}

std::optional<std::string> Scene_Game::leaveWorld() {
  if (!world || world->isClosed()) return std::nullopt;
  putAwayOpenScreen();
  return saveAndClose(*world);
}

std::optional<std::string> Scene_Game::saveAndClose(World& world) {
  if (std::optional<std::string> failure = world.saveAll()) return failure;
  // Everything is on disk: from here on the world may be deleted from the
  // list, and nothing of it may write itself back at exit.
  world.close();
  return std::nullopt;
}

}  // namespace scenes
