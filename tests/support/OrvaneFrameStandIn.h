#pragma once

namespace orvane::test {

// Until the engine's frame code and scenes are in, logic tests stand in for
// the parts of the application object they touch: the engine scene's size,
// which the window-to-scene mapping reads.
struct SceneSizeStandIn {
  static inline int width = 900;
  static inline int height = 360;
};

}  // namespace orvane::test
