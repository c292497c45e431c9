#pragma once

#include <cstdint>
#include <string>

// What the menus share about the pointer: the hit test, and which interface
// element currently holds the pointer or the keyboard.
class UI {
 public:
  UI() = delete;

  // "" for none; the menus use names such as "saveScroll" or "worldName".
  static inline std::string selectedGUI;
  // Kept by the menus with the selection (a drag's grab offset).
  static inline std::int32_t selectedGUIOffset = 0;

  // Whether the mouse lies strictly inside the rectangle cut to the engine
  // scene (scene units). Without a running engine nothing is under it.
  static bool mouseIsOver(double x, double y, double width, double height);
};
