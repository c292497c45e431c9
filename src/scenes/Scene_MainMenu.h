#pragma once

#include <memory>
#include <string>

#include "scenes/Scene_Base.h"

namespace orvane {
class QuadPoolEntity;
class Image;
}  // namespace orvane

namespace scenes {

// Stand-in for the main menu until the menus exist. It shows the built
// texture atlas and lines of text in the selected language, so that the
// start-up can be seen working, and offers through keys what the settings
// page will: L the next language, T a texture pack from a file, D the
// default textures (each stored in the settings). A click enters a stand-in
// game scene, where the game's global keys (F1 to F3 …) act.
class Scene_MainMenu : public Scene_Base {
 public:
  using Scene_Base::Scene_Base;

  void logic() override;
  void render() override;

  // The page shown, shared with the pause menu. A change started by
  // changeMenuScreen shows after 0.1 s of frame time; a direct write of
  // menuFrame shows at once.
  static inline std::string menuFrame = "main";
  static inline std::string nextMenu;
  static inline double menuTimer = 0;
  static void changeMenuScreen(const std::string& screen = "main");
  // The page transition, run once a frame by the main menu and the pause
  // menu before they draw the page of menuFrame.
  static void runMenuTransition(double timeDelta);

  // The atlas is drawn this tall, at the left edge.
  static constexpr double kAtlasShown = 352;

 private:
  std::shared_ptr<orvane::Image> shownAtlas_;
  std::shared_ptr<orvane::QuadPoolEntity> atlasEntity_;
};

}  // namespace scenes
