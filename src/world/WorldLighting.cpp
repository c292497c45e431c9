// Light sources placed in chunks, and the requests that have chunks' light
// maps baked again: a chunk's staleLighting is the number of drawn frames to
// wait before its light map is baked (-1: nothing due).

#include <cmath>
#include <cstdlib>

#include "lighting/Lighting.h"
#include "orvane/Mathz.h"
#include "world/World.h"
#include "world/WorldChunk.h"

void World::setLight(std::int32_t x, std::int32_t y, const std::string& type, std::int32_t size, std::int32_t color,
                     const std::optional<Light::Origin>& origin) {
  WorldChunk* chunk = createChunk(floorToInt(x * 0.125), floorToInt(y * 0.125));
  if (!chunk) return;
  appendSavingChunk(chunk);
  if (!chunk->lights) chunk->lights.emplace();
  Light light;
  light.lightSourceType = type;
  light.x = x + 0.5;
  light.y = y + 0.5;
  light.origin = origin;
  light.lightSourceSize = size;
  light.lightSourceColor = color;
  chunk->lights->set(WorldChunk::cellKey(x & 7, y & 7), light);
  reloadLightingAround(chunk, static_cast<std::int32_t>(std::ceil(size / 8.0)), true);
}

void World::reloadLightingAround(WorldChunk* chunk, std::int32_t r, bool progressive) {
  if (!chunk) return;
  const std::int32_t cx = chunk->chunkX;
  const std::int32_t cy = chunk->chunkY;
  for (std::int32_t dx = -r; dx <= r; ++dx) {
    for (std::int32_t dy = -r; dy <= r; ++dy) {
      WorldChunk* c = createChunk(cx + dx, cy + dy);
      if (!c) continue;
      if (!progressive) {
        c->staleLighting = 0;
        continue;
      }
      // The chunk itself next frame, farther ones later, columns farther away
      // waiting longer than rows; an earlier pending relight is kept.
      std::int32_t d = 2 * std::abs(dx) * r + 2 * std::abs(dy);
      if (c->staleLighting == -1 || c->staleLighting > d) c->staleLighting = d;
    }
  }
}

void World::resetLighting() {
  Lighting::updateBlockiness();
  for (auto& [id, chunk] : loadedChunks) {
    auto d = static_cast<std::int32_t>(std::floor(orvane::Mathz::modulus(chunk->chunkX, 10) * 2));
    if (chunk->staleLighting == -1 || chunk->staleLighting > d) chunk->staleLighting = d;
  }
}
