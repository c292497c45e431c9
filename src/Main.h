#pragma once

#include <cstdint>

#include "orvane/Orvane.h"

// The game root: the program's one application object. The engine calls
// `loadAssets` once, then `initialize` once, then `loop` every frame.
//
// For now it holds only what the engine needs of it: the start-up logo and
// the engine scene at the game's size on its backdrop colour.
class Main : public orvane::Orvane {
 public:
  // The running instance; set by the constructor and never cleared.
  static inline Main* Instance = nullptr;

  Main();

  void onKeyDown(std::int32_t keyCode, std::int32_t modifier) override;
  void onMouseUp(double x, double y, std::int32_t button) override;
  void initialize() override;
  void loop() override;
  void loadAssets() override;
};
