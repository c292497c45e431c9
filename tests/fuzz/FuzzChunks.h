#pragma once

// The chunk target and the region target read chunks the corpus maker
// wrote; both compare a chunk with the chunk read back from what it wrote.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "orvane/Serializer.h"
#include "world/WorldChunk.h"

namespace fuzz {

inline std::string lightsText(const WorldChunk& chunk) {
  if (!chunk.lights) return "none";
  orvane::Value all = orvane::Value::map();
  for (const auto& [key, light] : *chunk.lights) all.set(key, light.serialize());
  // Numbers as the file keeps them: fifteen digits.
  return orvane::Serializer::write(all);
}

// A chunk read again from what was written of it holds what it held.
inline void compareChunks(const WorldChunk& first, const WorldChunk& again) {
  const std::string& id = first.id;
  if (static_cast<bool>(first.blocks) != static_cast<bool>(again.blocks)) fault("cells appeared or went:", id);
  for (std::int32_t x = 0; x < 8; ++x) {
    for (std::int32_t y = 0; y < 8; ++y) {
      const BlockData* a = first.getBlock(x, y);
      const BlockData* b = again.getBlock(x, y);
      if (!a != !b || (a && !sameCell(*a, *b))) {
        fault("cell read back differently:", id + " " + WorldChunk::cellKey(x, y));
      }
    }
  }
  if (first.entities.has_value() != again.entities.has_value()) fault("entity list appeared or went:", id);
  if (first.entities) {
    auto a = first.entities->begin();
    auto b = again.entities->begin();
    for (; a != first.entities->end() && b != again.entities->end(); ++a, ++b) {
      if (a->first != b->first || !(a->second == b->second)) {
        fault("entity read back differently:", id + " " + a->first);
      }
    }
    if (a != first.entities->end() || b != again.entities->end()) fault("entity count changed:", id);
  }
  if (lightsText(first) != lightsText(again)) fault("lights read back differently:", id + " " + lightsText(first));
}

// The region a chunk record is read in by the chunk target, and written in
// by the corpus maker: its block registry in order, and one entity of each
// kind under these keys, so that records of the corpus find what they name.
inline const std::vector<const char*>& chunkRegistry() {
  static const std::vector<const char*> ids = {"air",   "stone",          "dirt", "dirt_grass",  "water",
                                               "torch", "door_wood_pine", "wool", "planks_pine", "gold_ore"};
  return ids;
}
constexpr const char* kChunkMob = "zombie1";
constexpr const char* kChunkDrop = "drop1";
constexpr const char* kChunkObject = "object1";

}  // namespace fuzz
