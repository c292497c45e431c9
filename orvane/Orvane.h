#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "orvane/EventRegistry.h"
#include "orvane/Point.h"
#include "orvane/Value.h"
#include "orvane/platform/Application.h"

namespace orvane {

class Scene;
class Image;
namespace screens {
class BaseScreen;
}

// How the scene sits in the window: shown at `scale`, centred, so that what
// does not fill the window is bars on two sides.
struct LetterBox {
  double windowWidth = 0, windowHeight = 0;
  double sceneWidth = 0, sceneHeight = 0;
  double scale = 1;
  bool operator==(const LetterBox&) const = default;
};

// The engine's central application object: exactly one exists, and the game
// root derives from it. It owns the two engine scenes (the one the game draws
// into and the composition shown in the window), the start-up and frame state
// machine, the frame counter, the input state and the event listeners.
//
// Names that begin with two underscores are reserved in C++, so the
// composition scene and scale are `internalScene` and `internalScale`.
class Orvane : public platform::Application, public EventRegistry {
 public:
  Orvane();
  ~Orvane() override;

  // The running instance (the game root), or null.
  static Orvane* instance();

  // --- frame state machine and frame work --------------------------------
  void render(platform::RenderContext& context) override;
  void doFrame();
  // Hooks for the game root.
  virtual void initialize() {}
  virtual void loop() {}
  virtual void loadAssets() {}
  void onPreloadComplete() override;
  void onWindowResize(int width, int height) override;
  double getActualScale() const { return internalScale; }
  LetterBox letterBox() const;
  double screenToSceneX(double x) const;
  double screenToSceneY(double y) const;
  // The window's frame-rate setting without its fraction (the configured
  // rate, not the measured one).
  std::int32_t get_fps() const;
  bool set_enginePaused(bool paused);
  // Stops the frames for good ("stall") and shows the message in the
  // window's blocking alert.
  void fatalError(const std::string& message);
  void addFirstInteractionCallbacks();
  // Pause and resume the running application around an advertisement;
  // nothing in the engine or the game calls them.
  static void adStartCallback();
  static void adEndCallback();

  // --- input ---------------------------------------------------------------
  void onKeyDown(std::int32_t keyCode, std::int32_t modifier) override;
  void onKeyUp(std::int32_t keyCode, std::int32_t modifier) override;
  void onMouseDown(double x, double y, std::int32_t button) override;
  void onMouseMove(double x, double y) override;
  void onMouseUp(double x, double y, std::int32_t button) override;
  void onMouseWheel(double deltaX, double deltaY, std::int32_t deltaMode) override;
  void onTextInput(const std::string& text) override;
  void onTouchStart(const platform::Touch& touch) override;
  void onTouchMove(const platform::Touch& touch) override;
  void onTouchEnd(const platform::Touch& touch) override;
  void onTouchCancel(const platform::Touch& touch) override;
  void onWindowActivate() override;
  void onWindowFocusIn() override;
  void onWindowFocusOut() override;
  // The pointer at a window place; `mouse` is where that is in the scene.
  void setMousePosition(double x, double y);
  std::int32_t keyDown(std::int32_t keyCode) const;
  std::int32_t keyDownDouble(std::int32_t keyCode) const;
  std::int32_t mouseDown() const;
  std::int32_t mouseUp() const;
  std::int32_t rightMouseDown() const;

  // --- state ----------------------------------------------------------------
  std::string orvaneFrame = "firstFrame";
  bool preloadComplete = false;
  std::uint32_t tick = 0;
  std::shared_ptr<Scene> internalScene;
  std::shared_ptr<Scene> scene;
  std::shared_ptr<Image> sceneImage;
  std::int32_t viewportScale = 1;
  bool viewportScaleSnap = false;
  double internalScale = 1.0;
  platform::Cursor cursor = platform::Cursor::Default;
  std::shared_ptr<screens::BaseScreen> splash;
  std::shared_ptr<screens::BaseScreen> currentScreen;
  double lastFrameTime = 0;
  double calculatedFPS = 0;
  double currentFPS = 0;
  bool hadPreRun = false;
  bool enginePaused = false;
  bool focus = true;
  std::map<std::int32_t, std::int32_t> keyRemap;
  platform::RenderContext* renderContext = nullptr;
  double doubleKeyPressMaxDuration = 0.3;
  std::map<std::int32_t, std::uint32_t> isDownDouble;
  // Key code to the time (platform clock, ms) at which the key's latest press
  // began: a double press is measured with it.
  std::map<std::int32_t, std::int32_t> pressTime;
  std::map<std::int32_t, std::uint32_t> isDown;
  std::map<std::int32_t, std::uint32_t> isDownRepeat;
  std::map<std::int32_t, std::uint32_t> isUp;
  std::map<std::int32_t, Value> touches;
  double mouseWheelDelta = 0;
  Point mouse;
  Point mouseLast;
  std::array<std::int32_t, 3> mouseButtonsDown{-1, -1, -1};
  std::array<std::int32_t, 3> mouseButtonsUp{-1, -1, -1};
  bool firstInteraction = true;

  // Whether the platform gave a GL context (set in the first frame); every GL
  // call of the engine is made only when it did.
  static bool gl;

 private:
  // The scene moves under a pointer at rest: at start-up the system tells
  // where the pointer is before the scene has its size, and a resized window
  // letter-boxes the scene anew. A game frame begins by placing the pointer
  // again when that has happened since it was last placed.
  void followLetterBox();
  std::optional<Point> pointerInWindow_;
  LetterBox pointerLetterBox_;

  // Kept apart from the rest of the class (OrvaneInstance.cpp), so that
  // engine code that only looks the running instance up does not pull the
  // whole application object into every program that links the engine.
  static Orvane*& runningInstance();
};

}  // namespace orvane
