// The world pages reached from the world list. Stand-ins until the pages
// are built: "newWorld" offers the two mode buttons where the page will
// have them, so that a new world can be made; every page has its way back
// to the list.
#include "app/Language.h"
#include "app/Main.h"
#include "app/SaveFileMeta.h"
#include "scenes/Scene_MainMenu.h"

namespace scenes {

void Scene_MainMenu::renderWorldPages() {
  const double w = Main::screenWidth, h = Main::screenHeight;
  if (menuFrame == "newWorld") {
    addButton(Language::get("SURVIVAL"), w / 2 - 112, 245, [this] { newWorld("survival"); }, 1, *scene, *menuData, 8);
    addButton(Language::get("CREATIVE"), w / 2 + 112, 245, [this] { newWorld("creative"); }, 1, *scene, *menuData, 8);
  }
  addButton2(Language::get("CANCEL") + " ", 144, h - 50, [] { changeMenuScreen("singleplayer"); }, 1.2, *scene,
             *menuData, 15);
}

void Scene_MainMenu::readWorldInfo(const std::string& name, const SaveFileMeta& meta) {
  toEdit = name;
  toEditN = meta.visibleName.value_or(name);
  changeMenuScreen("worldInfo");
}

}  // namespace scenes
