#include "orvane/Orvane.h"

namespace orvane {

bool Orvane::gl = false;

namespace {
Orvane* running = nullptr;
}

Orvane::Orvane() { running = this; }

Orvane::~Orvane() {
  if (running == this) running = nullptr;
}

Orvane* Orvane::instance() { return running; }

}  // namespace orvane
