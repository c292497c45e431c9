// The pause menu over the world, and save-and-quit.
#include "app/Main.h"
#include "scenes/Scene_Game.h"
#include "scenes/Scene_MainMenu.h"
#include "world/World.h"

namespace scenes {

void Scene_Game::renderPauseMenu() {}

void Scene_Game::exitGame() {
  world->saveAll();
  // Everything is on disk: from here on the world may be deleted from the
  // list, and nothing of it may write itself back at exit.
  world->close();
  if (Main* main = Main::Instance) main->currentScene = main->mainMenuScene;
  Scene_MainMenu::menuFrame = "main";
}

}  // namespace scenes
