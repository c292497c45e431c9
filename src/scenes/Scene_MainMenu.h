#pragma once

#include <memory>
#include <string>

#include "scenes/Scene_Base.h"

namespace scenes {

// Stand-in for the main menu until the menus exist: it shows the built
// texture atlas and a line of text in the selected language, so that the
// start-up can be seen working.
class Scene_MainMenu : public Scene_Base {
 public:
  using Scene_Base::Scene_Base;

  void render() override;
};

}  // namespace scenes
