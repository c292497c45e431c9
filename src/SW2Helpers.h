#pragma once

#include <cstdint>

// Helpers shared by the game's scenes and world.
class SW2Helpers {
 public:
  SW2Helpers() = delete;

  // A whole random number from a to b inclusive: floor((b - a + 1) * r + a)
  // with r from the unseeded source (orvane::Random), never the world seed.
  static std::int32_t randomNumber(double a, double b);
};
