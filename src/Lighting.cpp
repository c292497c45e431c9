/*
 * Sets up the sky light and counts baked chunks.
 */
#include "Lighting.h"

#include "WorldChunk.h"

Light Lighting::sky;
std::int32_t Lighting::chunksLitThisFrame = 0;

void Lighting::init() {
  sky = Light();
  sky.lightSourceType = "sky";
  sky.lightSourceSize = 5;
  sky.lightSourceColor = 0xFFEEEE;
}

void Lighting::renderChunk(WorldChunk& chunk, World&) {
  ++chunksLitThisFrame;
  // Settles the chunk's pending relight.
  chunk.staleLighting = -1;
}

void Lighting::updateBlockiness() {}
