#pragma once

#include <memory>
#include <string>

#include "scenes/Scene_Base.h"

namespace scenes {

// Stand-in for the scene that shows the generation of a new world; the game
// root only keeps it in its slot.
class Scene_Loading : public Scene_Base {
 public:
  using Scene_Base::Scene_Base;
};

}  // namespace scenes
