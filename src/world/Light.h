#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include "orvane/Value.h"
#include "world/WorldKeyedMap.h"

// A light source: the sky of the lighting model, or a point light placed in a
// chunk by a light-giving block or a burning campfire. A placed light sits at
// the centre of its block and names its owner, so that lighting can drop it
// once the owner is gone.
class Light {
 public:
  // Who owns a light: a block ("block", the block id, the block's column and
  // row) or a placed object ("object", its key in the world's objects, its
  // position).
  struct Origin {
    std::string type;
    double x = 0;
    double y = 0;
    std::string id;
    friend bool operator==(const Origin&, const Origin&) = default;
  };

  // A torch's size, the largest the game gives a light (World::setFG; lava's
  // is 3, a burning campfire's 4 and a flower bulb's 6).
  static constexpr std::int32_t kTorchSize = 9;

  // "radial" for placed lights, "sky" for the sky; empty when unset.
  std::string lightSourceType;
  double x = 0;
  double y = 0;
  std::optional<Origin> origin;
  std::int32_t lightSourceSize = 0;
  // 0xRRGGBB.
  std::int32_t lightSourceColor = 0;

  // The light record {"x", "y", "origin", "type", "size", "color"}.
  orvane::Value serialize() const;
  // Reads a light record; absent numbers read as 0 and an "origin" that is
  // not a map as none.
  static Light deserialize(const orvane::Value& record);

  friend bool operator==(const Light&, const Light&) = default;
};

// A chunk's light sources by cell key ("bX" + local x + "Y" + local y), in the
// order they were placed.
using LightMap = WorldKeyedMap<std::string, Light>;
