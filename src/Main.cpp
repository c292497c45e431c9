#include "Main.h"

#include <memory>

#include "orvane/Color.h"
#include "orvane/Scene.h"
#include "orvane/screens/SplashScreen.h"

Main::Main() {
  Instance = this;
  splash = std::make_shared<orvane::screens::SplashScreen>();
}

void Main::onKeyDown(std::int32_t keyCode, std::int32_t modifier) {
  // The engine's key state first, so the game's keys see this press held.
  Orvane::onKeyDown(keyCode, modifier);
}

void Main::onMouseUp(double x, double y, std::int32_t button) {
  // The game's own handling comes first; the engine has the last word.
  Orvane::onMouseUp(x, y, button);
}

void Main::initialize() {
  scene->setup2D(900, 360, orvane::Color(0xFF011F2Du));
  // Fitted to the window, with bars where the shapes differ.
  viewportScale = 0;
}

void Main::loop() {
  // Nothing is drawn yet: the scene shows its backdrop.
}

void Main::loadAssets() {}
