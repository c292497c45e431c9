#define SDL_MAIN_HANDLED
#include <exception>
#include <string>
#include <vector>

#include "orvane/platform/BareWindow.h"

int main(int argc, char** argv) {
  try {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return orvane::platform::runBareWindow("Stonewick 2", 900, 360, arguments);
  } catch (const std::exception& error) {
    orvane::platform::showErrorBox("Error", error.what());
    return -1;
  } catch (...) {
    orvane::platform::showErrorBox("Error", "Unknown error");
    return -1;
  }
}
