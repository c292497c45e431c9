#pragma once

namespace orvane {

// The engine's events. What each one carries, in payload order:
//   MOUSE_DOWN, MOUSE_UP   x, y (scene pixels, whole numbers), button (0 left, 1 middle, 2 right)
//   MOUSE_MOVE             x, y
//   MOUSE_WHEEL            the wheel steps of this frame
//   KEY_DOWN               key code, modifier bits; only when the key was not held
//   KEY_DOWN_REPEAT        key code, modifier bits; every key-down report, repeats included
//   KEY_UP                 key code, modifier bits
//   ACTIVATE, FOCUS_IN, FOCUS_OUT   nothing
//   TEXT_INPUT             the text
//   TOUCH_START, TOUCH_MOVE, TOUCH_END   touch id, x, y (scene pixels, not rounded)
//   TICK                   the frame count, after the game's loop
enum class Event : int {
  MOUSE_DOWN = 0,
  MOUSE_MOVE = 1,
  MOUSE_UP = 2,
  MOUSE_WHEEL = 3,
  KEY_DOWN = 4,
  KEY_DOWN_REPEAT = 5,
  KEY_UP = 6,
  ACTIVATE = 7,
  FOCUS_IN = 8,
  FOCUS_OUT = 9,
  TEXT_INPUT = 10,
  TOUCH_START = 11,
  TOUCH_MOVE = 12,
  TOUCH_END = 13,
  TICK = 14,
};

inline constexpr int kEventCount = 15;

}  // namespace orvane
