#pragma once

#include <memory>
#include <optional>
#include <string>

#include "scenes/Scene_Base.h"

class SaveFileMeta;
namespace orvane {
class QuadPoolEntity;
class Image;
class LocalStorage;
}  // namespace orvane

namespace scenes {

// Stand-in for the main menu until the menus exist. It shows the built
// texture atlas and lines of text in the selected language, so that the
// start-up can be seen working, and offers through keys what the settings
// page will: L the next language, T a texture pack from a file, D the
// default textures (each stored in the settings). A click plays the world
// "World": the saved one when the world list has it, else a new one with a
// random seed, generated through the loading scene.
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

  // The world a click plays.
  static inline const std::string kClickWorld = "World";
  // Opens the click's world, or creates it.
  void playClickWorld();

  // Creates the world newWorldName with the seed newWorldSeed (a random one
  // when unset) and starts it; false when nothing was started.
  bool newWorld(const std::string& gameMode = "creative");
  // Starts the world saveName: by loading it when loadWorld is set, else as
  // a new world bound to saveFile.
  void startGame(const std::string& gameMode = "survival",
                 const std::shared_ptr<orvane::LocalStorage>& saveFile = nullptr);
  // A click on a saved world: opens it unless a newer game saved it.
  void loadWorldClick(const std::string& name, const SaveFileMeta& meta, bool force = false);

  // The world being started (its storage name), and how.
  std::string saveName;
  bool loadWorld = false;
  std::optional<std::string> newWorldName;
  std::optional<std::string> newWorldSeed;

 private:
  std::shared_ptr<orvane::Image> shownAtlas_;
  std::shared_ptr<orvane::QuadPoolEntity> atlasEntity_;
};

}  // namespace scenes
