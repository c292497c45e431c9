// Stand-ins for the frame side of the application object (render, resize,
// preload and the window-to-scene mapping) so that the input side can be
// tested on its own. The mapping is the engine's: the scene, scaled by
// `internalScale`, centred in the window.
#include "support/OrvaneFrameStandIn.h"

#include "orvane/Orvane.h"
#include "orvane/platform/Window.h"

namespace orvane {

void Orvane::render(platform::RenderContext& context) { renderContext = &context; }
void Orvane::onPreloadComplete() { preloadComplete = true; }
void Orvane::onWindowResize(int, int) {}

double Orvane::screenToSceneX(double x) const {
  double windowWidth = window() ? window()->width() : 0;
  return (x - (windowWidth - test::SceneSizeStandIn::width * internalScale) * 0.5) / internalScale;
}

double Orvane::screenToSceneY(double y) const {
  double windowHeight = window() ? window()->height() : 0;
  return (y - (windowHeight - test::SceneSizeStandIn::height * internalScale) * 0.5) / internalScale;
}

}  // namespace orvane
