// The page state the main menu and the pause menu share.
#include "app/GlobalSave.h"
#include "app/Textures.h"
#include "scenes/Scene_MainMenu.h"

namespace scenes {

void Scene_MainMenu::changeMenuScreen(const std::string& screen) {
  nextMenu = screen;
  menuTimer = 1.0;
  // A texture-pack message belongs to the page it was shown on.
  Textures::texturePackError.clear();
  Textures::texturePackSuccess.clear();
  // Built now, so the list is current when the page shows.
  if (screen == "singleplayer") GlobalSave::updateSaveList();
}

void Scene_MainMenu::showMenuScreen(const std::string& screen) {
  menuFrame = screen;
  nextMenu = screen;
  menuTimer = 0;
}

void Scene_MainMenu::runMenuTransition(double timeDelta) {
  if (menuTimer <= 0) return;
  menuTimer -= timeDelta * 5;
  if (menuTimer < 0) menuTimer = 0;
  // Halfway through, the new page replaces the old one.
  if (menuTimer <= 0.5 && menuFrame != nextMenu) menuFrame = nextMenu;
}

}  // namespace scenes
