#pragma once

#include <cstdint>
#include <string_view>

#include "content/BlockId.h"

class WorldBlockReader;

// Which atlas texture a placed block shows. Most blocks show the texture named
// like their id; a few pick a variant from their neighbours, their data or
// the clock: cactus segments, grass at the edge of a ledge, the ends of basalt
// columns and orange vines, torches and mushrooms turned left or right, floor
// and ceiling spikes, a checkerboard of root plants, and animated water and
// lava. Neighbours are read through the world, so the rules reach across
// chunk borders.
//
// Texture ids come back as views of static text or of the interned block ids,
// which live as long as the program.
class BlockTextureRules {
 public:
  BlockTextureRules() = delete;

  // The background at (x, y).
  static std::string_view background(WorldBlockReader& blocks, std::int32_t x, std::int32_t y, BlockId bg);
  // The foreground at (x, y); `timeMs` is the clock of the frame in
  // milliseconds, which animates water and lava.
  static std::string_view foreground(WorldBlockReader& blocks, std::int32_t x, std::int32_t y, BlockId fg,
                                     double timeMs);
  // The leaves drawn over a trunk standing between leaves of one kind: the
  // longest common start of the two leaves' ids when one id starts the
  // other ("leaves_orange" between "leaves_orange" and
  // "leaves_orange_flower"); empty when there is none.
  static std::string_view leavesOverlay(WorldBlockReader& blocks, std::int32_t x, std::int32_t y, BlockId fg);

  // The animation frames, 1 to 4: water changes every half second of a 2 s
  // cycle, lava every second of a 4 s cycle.
  static std::int32_t waterFrame(double timeMs);
  static std::int32_t lavaFrame(double timeMs);

 private:
  static std::string_view cactus(WorldBlockReader& blocks, std::int32_t x, std::int32_t y);
};
