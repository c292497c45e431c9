#include "scenes/Scene_MainMenu.h"

namespace scenes {

void Scene_MainMenu::render() { Scene_Base::render(); }

}  // namespace scenes
