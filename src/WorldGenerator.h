#pragma once

#include <cstdint>

class Region;
class World;

// Generates a region's terrain from the world's seed, stage by stage.
//
// For now it only finishes a region at once, with nothing in it, so that the
// world model can be used before generation arrives.
class WorldGenerator {
 public:
  WorldGenerator() = delete;

  // Sea level of generated terrain.
  static constexpr std::int32_t worldHeight = 200;

  // Advances the region's generation by one step; the last step marks it
  // generated and takes it out of the world's generation queue.
  static void generate(Region& region, World& world);
};
