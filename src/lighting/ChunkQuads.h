#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/Rectangle.h"

class WorldBlockReader;

// What chunk drawing asks of the block atlas: whether it has a texture and
// where a texture lies (the atlas's stand-in texture for an id it lacks).
class ChunkTextureSource {
 public:
  virtual ~ChunkTextureSource() = default;
  virtual bool hasTexture(std::string_view id) = 0;
  virtual orvane::Rectangle get(std::string_view id) = 0;
};

// One textured square of a chunk's 128 by 128 picture (origin top left, y
// down), 16 by 16 pixels whatever the size of its texture.
struct ChunkQuad {
  // The background pool (drawn darkened) or the foreground pool.
  bool background = false;
  double x = 0;
  double y = 0;
  std::string_view texture;
  orvane::Rectangle clip;
  // Red, green, blue and alpha multipliers; none leaves the pool's default.
  std::optional<std::array<double, 4>> color;
  // The border mask, 0 to 15 (bit 1: air to the left, 2 below, 4 to the
  // right, 8 above), and the atlas rectangle of its texture "W" + mask; -1
  // when the quad carries no mask.
  std::int32_t mask = -1;
  orvane::Rectangle maskClip;
};

// Decides which quads draw a chunk's 64 cells: the background layer darkened
// to half and drawn only where a foreground gap can show it, the foreground
// layer as it is, border masks where blocks meet air, wool in its colour, and
// leaves over trunks between leaves. Quads come in cell order (column by
// column, each from its lowest row up), a cell's background first.
class ChunkQuads {
 public:
  ChunkQuads() = delete;

  struct Options {
    // Draw block borders (the settings' `blockBorders`).
    bool blockBorders = true;
    // The frame's clock in milliseconds, for water and lava.
    double timeMs = 0;
    // The red, green and blue multipliers (0 to 1) of a wool colour name;
    // none for a name the palette does not know.
    std::function<std::optional<std::array<double, 3>>(const std::string& name)> woolColour;
  };

  // Fills `out` (emptied first) with the quads of chunk (chunkX, chunkY). A
  // texture the atlas lacks costs that one quad, with a line in the log.
  static void build(WorldBlockReader& blocks, std::int32_t chunkX, std::int32_t chunkY, ChunkTextureSource& textures,
                    const Options& options, std::vector<ChunkQuad>& out);
};
