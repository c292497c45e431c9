#pragma once

#include <map>
#include <string>
#include <vector>

namespace scenes {

class Scene_Game;

// Tells in the log what the game scene shows, when frames are reported
// (STONEWICK_LOG_FRAMES): whether the view has come to rest and which cell
// the pointer is over, where the player stands, the inventory's slots and
// the hand, the chosen slot and layer, the open screen and whether it has
// slid into place, the crafting area and its outputs, an open chest's slots, the pause
// menu's page, every cell that changes in play and the placed objects that
// come and go (with the regions loaded, too). A script that drives the
// real program waits for these lines instead of judging pictures of a moving
// scene, so its steps come right at any speed. Each line is written once,
// in the frame in which what it tells changes.
class PlayReport {
 public:
  // Called at the end of every frame of the scene, once the world has moved.
  void frame(Scene_Game& game);

 private:
  // Logs `now` when it differs from `last` and keeps it; an empty text is
  // kept without a line.
  static void tell(std::string& last, const std::string& now);
  static void tellList(std::vector<std::string>& last, const std::vector<std::string>& now, const char* what);

  void watchCells(Scene_Game& game);
  void tellObjects(const Scene_Game& game);
  std::string view(Scene_Game& game) const;

  std::string view_, player_, hand_, selected_, layer_, screen_, crafting_, recipes_;
  std::string pause_ = "Pause menu closed";
  std::vector<std::string> slots_, chest_;
  // Each placed object known at the last frame: its id and what it is where.
  std::map<std::string, std::string> objects_;
  const void* watchedWorld_ = nullptr;
};

}  // namespace scenes
