// Stand-ins for the frame side of the application object (render and
// preload) so that the input side can be tested on its own.

#include "orvane/Orvane.h"
#include "orvane/platform/Window.h"

namespace orvane {

void Orvane::render(platform::RenderContext& context) { renderContext = &context; }
void Orvane::onPreloadComplete() { preloadComplete = true; }
}  // namespace orvane
