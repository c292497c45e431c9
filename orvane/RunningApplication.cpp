#include "orvane/RunningApplication.h"

#include <algorithm>
#include <cmath>

#include "orvane/Orvane.h"

// Member access through the application pointer would make the sanitizer's
// dynamic-type check refer to the class's type information, which lives with
// the rest of the class; these few reads do without that check.
#if defined(__GNUC__)
#define ORVANE_NO_TYPE_CHECK __attribute__((no_sanitize("vptr")))
#else
#define ORVANE_NO_TYPE_CHECK
#endif

namespace orvane {

ORVANE_NO_TYPE_CHECK Scene* RunningApplication::internalScene() {
  Orvane* app = Orvane::instance();
  return app ? app->internalScene.get() : nullptr;
}

ORVANE_NO_TYPE_CHECK Scene* RunningApplication::scene() {
  Orvane* app = Orvane::instance();
  return app ? app->scene.get() : nullptr;
}

ORVANE_NO_TYPE_CHECK platform::Window* RunningApplication::window() {
  Orvane* app = Orvane::instance();
  return app ? app->window() : nullptr;
}

ORVANE_NO_TYPE_CHECK double RunningApplication::updateScale(double sw, double sh, double ww, double wh) {
  Orvane* app = Orvane::instance();
  if (!app) return 1;
  double s;
  if (app->viewportScale > 0) {
    s = app->viewportScale;
  } else {
    s = std::min(ww / sw, wh / sh);
    // Snapped to whole pixels, a window smaller than the scene would get
    // scale 0 (nothing shown, and the mouse mapping dividing by it); it is
    // shown at 1 and cropped instead.
    if (app->viewportScaleSnap) s = std::max(1.0, std::floor(s));
  }
  app->internalScale = s;
  return s;
}

}  // namespace orvane
