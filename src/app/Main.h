#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "orvane/Orvane.h"

class World;
namespace orvane {
class Image;
class Scene;
}  // namespace orvane
namespace scenes {
class Scene_Base;
class Scene_Game;
class Scene_Loading;
class Scene_MainMenu;
}  // namespace scenes

// The game root: the one application object. The engine's frame state
// machine calls `loadAssets` once, `initialize` once and then `loop` every
// frame. It measures frame time and the fixed 1/120-second steps due, runs
// the current scene, handles the global keys and the mouse-up hook, turns a
// maximized window into fullscreen, and saves screenshots.
class Main : public orvane::Orvane {
 public:
  Main();
  ~Main() override;

  static inline Main* Instance = nullptr;
  static inline const std::string VERSION = "0.8.1";
  static inline std::int32_t screenWidth = 0;
  static inline std::int32_t screenHeight = 0;
  static constexpr double TS = 16.0;  // edge of a block tile in pixels
  static constexpr double gravity = 0.07;
  static constexpr double airResistance = 0.98;
  // Dot-separated parts padded to four, weighted by powers of 1000
  // ("0.8.1" gives 8001000). Computed in 64 bits: from "2.2" on the sum no
  // longer fits 32, and the news answer's version text comes from outside.
  static std::int64_t versionToNumber(const std::string& version);
  static constexpr double logicFPS = 120.0;

  // "Stonewick-2_" + yymmdd + "-" + hour (unpadded) + mmss + ".png".
  static std::string screenshotName(const std::tm& localTime);

  void onKeyDown(std::int32_t keyCode, std::int32_t modifier) override;
  void onMouseUp(double x, double y, std::int32_t button) override;
  void initialize() override;
  void loop() override;
  void loadAssets() override;
  // The window reports size changes; a maximize is one of them.
  void onWindowResize(int width, int height) override;

  void everyFrame();
  void calculateDeltaTime();
  double getNow() const;
  void afterTexturePackLoads();
  // At exit: the world played (or still generating) saved and closed; when
  // it cannot be saved, the error box says so before the program ends.
  void leaveWorldAtExit();
  // Marks the current key-down event as handled, so the platform skips its
  // own handling of it.
  void keyPreventDefault();
  void renderScreenshot();

  // Plays a world: a new game scene on the target becomes the game scene and
  // the current one. The game scene of an earlier world is destroyed first,
  // and that world, when it is another, is left (closed). When that world
  // cannot be saved, it stays played, paused and saying why, as save and
  // quit leaves it, and nothing is returned.
  std::shared_ptr<scenes::Scene_Game> playWorld(std::shared_ptr<orvane::Scene> target, std::shared_ptr<World> world);
  // A new loading scene on the target becomes the loading scene and the
  // current one; an earlier loading scene is destroyed first.
  void showLoadingScene(std::shared_ptr<orvane::Scene> target);

  std::shared_ptr<scenes::Scene_Base> currentScene;
  std::shared_ptr<scenes::Scene_MainMenu> mainMenuScene;
  std::shared_ptr<scenes::Scene_Game> gameScene;
  std::shared_ptr<scenes::Scene_Loading> loadingScene;
  bool waitingForMouseUp = false;
  std::int32_t lastMouseDownDuration = 0;
  bool fullscreenCache = false;
  std::shared_ptr<orvane::Image> screenshot;
  std::function<void()> runOnMouseUpEvent;
  double fpsSW2 = 50;
  double fpsSW2Smoothed = 50;
  double timeDelta = 0;
  double lastTime = 8.333333333333334;
  double timeAccumulator = 0;
  std::int32_t performCount = 0;

  // Whether the key-down event being handled was marked by keyPreventDefault.
  bool keyEventCancelled = false;

 private:
  void onWindowMaximized();
  void handleGameKey(std::int32_t keyCode);

  bool maximizeListener_ = false;
};
