#pragma once

#include <memory>
#include <optional>
#include <string>

#include "scenes/Scene_Base.h"

class World;

namespace scenes {

// Stand-in for the gameplay scene: only what the game root reads and calls
// (the world, the cinematic and debug switches, the pause test, opening the
// inventory). Play itself is not here yet.
class Scene_Game : public Scene_Base {
 public:
  Scene_Game(std::string sceneName, std::shared_ptr<orvane::Scene> scene, std::shared_ptr<World> world);

  // True while paused or still loading the chunks around the player; with
  // includeInventory also while an inventory screen is open.
  bool isPaused(bool includeInventory = false) const;
  // Opens (or, for the same screen, closes) an inventory screen; no type
  // means the main inventory.
  void showInventory(std::optional<int> type, const std::string& name);
  // A line that shows the scene is current and what its switches hold.
  void render() override;

  std::shared_ptr<World> world;
  bool cinematic = false;
  bool debugMenu = false;
  bool paused = false;
  bool loadingImportantChunks = false;
  // The open screen: 0 none, 1 the main inventory.
  int inventoryType = 0;
  std::string inventoryId;
};

}  // namespace scenes
