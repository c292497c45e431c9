// The running application object, looked up by scenes and the renderer. Kept
// out of Orvane.cpp: that file holds the class's vtable, and with it every
// callback the application overrides.
#include "orvane/Orvane.h"

namespace orvane {

bool Orvane::gl = false;

Orvane*& Orvane::runningInstance() {
  static Orvane* running = nullptr;
  return running;
}

Orvane* Orvane::instance() { return runningInstance(); }

}  // namespace orvane
