#pragma once

namespace orvane {

class Scene;
namespace platform {
class Window;
}

// What render targets and the renderer need of the running application: its
// two engine scenes, its window and the composition scale. Kept apart from
// the application class so that drawing code does not pull the whole
// application object (and every callback it overrides) into each program or
// test that links the engine. Without a running application every answer is
// null.
class RunningApplication {
 public:
  RunningApplication() = delete;

  static Scene* internalScene();
  static Scene* scene();
  static platform::Window* window();
  // The composition's scale for a scene of sw × sh in a window of ww × wh:
  // the fixed `viewportScale`, or the fitted one (snapped to a whole number
  // when asked, but never below 1 then). Stored as the application's
  // `internalScale`. 1 without an application.
  static double updateScale(double sw, double sh, double ww, double wh);
};

}  // namespace orvane
