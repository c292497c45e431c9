#define SDL_MAIN_HANDLED
#include <exception>
#include <string>

#include "orvane/platform/BareWindow.h"

int main() {
  try {
    return orvane::platform::runBareWindow("Stonewick 2", 900, 360);
  } catch (const std::exception& error) {
    orvane::platform::showErrorBox("Error", error.what());
    return -1;
  }
}
