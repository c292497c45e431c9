#pragma once

#include <string>

// Plays the game's registered sounds by id.
class Sounds {
 public:
  Sounds() = delete;

  // An id without a sound plays the engine's silent sound.
  static void playSound(const std::string& id, double volume, double pan);
};
