#pragma once

#include <cstdint>

#include "Light.h"

class World;
class WorldChunk;

// The light maps of the drawn chunks, kept in one atlas, and the light of
// single blocks for tinting entities.
//
// For now only what the world model calls exists, doing the least: baking a
// chunk's light map counts the chunk and settles its pending relight, so that
// the world's relight requests can be followed before the atlas arrives.
class Lighting {
 public:
  Lighting() = delete;

  // The sky light: type "sky", size 5, colour 0xFFEEEE; set by init.
  static Light sky;
  // Chunks baked since the game scene last read the figure.
  static std::int32_t chunksLitThisFrame;

  static void init();
  // Bakes the chunk's light map.
  static void renderChunk(WorldChunk& chunk, World& world);
  // Brings the light maps' pixel size in step with the lighting setting.
  static void updateBlockiness();
};
