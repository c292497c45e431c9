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
  if (runningInstance() == this) runningInstance() = nullptr;
}

void Orvane::onWindowResize(int width, int height) {
  if (gl) Renderer::activate(*internalScene, true);
  if (Log::framesReported()) {
    ORVANE_LOG("Window resized to " + std::to_string(width) + " by " + std::to_string(height));
  }
}

double Orvane::screenToSceneX(double x) const {
  double windowWidth = window() ? window()->width() : 0;
  return (x - (windowWidth - scene->get_width() * internalScale) * 0.5) / internalScale;
}

double Orvane::screenToSceneY(double y) const {
  double windowHeight = window() ? window()->height() : 0;
  return (y - (windowHeight - scene->get_height() * internalScale) * 0.5) / internalScale;
}

std::int32_t Orvane::get_fps() const {
  if (!window()) return 0;
  return static_cast<std::int32_t>(window()->frameRate());
}

}  // namespace orvane
