/*
 * Builds the application object's two placeholder scenes, registers it as the running instance,
 * and converts window coordinates to scene coordinates through a letter box made from the window
 * size, the scene size and the scale.
 */
#include "orvane/Orvane.h"

#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"

namespace orvane {

Orvane::Orvane() {
  runningInstance() = this;
  // The composition first, then the engine scene: sizing the engine scene
  // sizes the composition too. Neither touches GL until it is drawn.
  internalScene = std::make_shared<Scene>(1, 1);
  scene = std::make_shared<Scene>(1, 1);
  sceneImage = std::make_shared<Image>();
}

Orvane::~Orvane() {
  // Cleared only while it still points at this object, so destroying one object does not unset
  // another that registered later.
  if (runningInstance() == this) runningInstance() = nullptr;
}

void Orvane::onWindowResize(int width, int height) {
  // The composition scene is activated again for the new size only when a GL context exists.
  if (gl) Renderer::activate(*internalScene, true);
  if (Log::framesReported()) {
    ORVANE_LOG("Window resized to " + std::to_string(width) + " by " + std::to_string(height));
  }
}

LetterBox Orvane::letterBox() const {
  LetterBox box;
  if (window()) {
    box.windowWidth = window()->width();
    box.windowHeight = window()->height();
  }
  box.sceneWidth = scene->get_width();
  box.sceneHeight = scene->get_height();
  box.scale = internalScale;
  return box;
}

double Orvane::screenToSceneX(double x) const {
  LetterBox box = letterBox();
  // Removes the left bar, which is half of what the scaled scene leaves of the window, then undoes
  // the scale. A window 1000 wide, a scene 400 wide and scale 2 give a bar of 100, so x = 300
  // becomes scene x 100.
  return (x - (box.windowWidth - box.sceneWidth * box.scale) * 0.5) / box.scale;
}

double Orvane::screenToSceneY(double y) const {
  LetterBox box = letterBox();
  return (y - (box.windowHeight - box.sceneHeight * box.scale) * 0.5) / box.scale;
}

std::int32_t Orvane::get_fps() const {
  if (!window()) return 0;
  // The cast truncates, so 59.94 gives 59.
  return static_cast<std::int32_t>(window()->frameRate());
}

}  // namespace orvane
