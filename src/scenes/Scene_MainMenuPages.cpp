// The page state the main menu and the pause menu share.
#include "scenes/Scene_MainMenu.h"

namespace scenes {

void Scene_MainMenu::changeMenuScreen(const std::string& screen) {
  nextMenu = screen;
  menuTimer = 1.0;
}
void Scene_MainMenu::runMenuTransition(double) {}

}  // namespace scenes
