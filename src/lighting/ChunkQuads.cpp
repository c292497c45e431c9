/*
 * Turns the 64 cells of an 8 by 8 chunk into textured quads. Each cell may give a darkened
 * background quad, then a foreground quad and a leaves overlay. Texture ids come from
 * `BlockTextureRules`, and border masks come from `borderMask` on the cell's own layer. Wool takes
 * its colour from the options' palette callback and skips the normal texture lookup. Every quad's
 * atlas rectangle is fetched from the texture source as it is emitted.
 */
#include "lighting/ChunkQuads.h"

#include <string>

#include "content/BlockInfo.h"
#include "lighting/BlockTextureRules.h"
#include "lighting/WorldBlockReader.h"
#include "orvane/Log.h"

namespace {

struct Ids {
  BlockId dirtGrass{"dirt_grass"};
  BlockId basaltColumn{"stone_basalt_column"};
  BlockId wool{"wool"};
};

const Ids& ids() {
  static const Ids table;
  return table;
}

// Red, green and blue halved, alpha kept.
constexpr std::array<double, 4> kBackgroundShade{0.5, 0.5, 0.5, 1};

bool transparent(BlockId id) { return BlockInfo::has(id, BlockInfo::Transparent); }

// The border mask of a block with its four neighbours on its own layer:
// each bit stays set while that neighbour is air. Grass keeps no top border.
template <class Layer>
std::int32_t borderMask(BlockId id, bool grassBelow, Layer layerAt, std::int32_t x, std::int32_t y) {
  // A block without borders still gets mask 0 (no air sides) rather than -1.
  if (!BlockInfo::has(id, BlockInfo::HasBlockBorder)) return 0;
  // All four bits start set and each non-air neighbour clears its own. Air only to the left and
  // below gives 15 - 4 - 8 = 3.
  std::int32_t m = 15;
  if (!layerAt(x + 1, y).isAir()) m -= 4;
  if (!layerAt(x - 1, y).isAir()) m -= 1;
  // `grassBelow` is true when the cell's foreground is grass. It clears the top bit for both the
  // foreground and the background.
  if (!layerAt(x, y + 1).isAir() || grassBelow) m -= 8;
  if (!layerAt(x, y - 1).isAir()) m -= 2;
  return m;
}

// The wool colour of a cell's layer data, when it names one the palette knows.
std::optional<std::array<double, 3>> woolColourOf(const orvane::Value& data, const ChunkQuads::Options& options) {
  // No map data or no palette callback gives no tint, so the caller falls back to the named
  // texture.
  if (!data.isMap() || !options.woolColour) return std::nullopt;
  orvane::Value type = data.get("type");
  if (type.isNull()) return std::nullopt;
  return options.woolColour(type.isString() ? type.asString() : type.toString());
}

}  // namespace

void ChunkQuads::build(WorldBlockReader& blocks, std::int32_t chunkX, std::int32_t chunkY, ChunkTextureSource& textures,
                       const Options& options, std::vector<ChunkQuad>& out) {
  // Clearing keeps the vector's capacity for reuse across chunks.
  out.clear();
  const Ids& k = ids();
  auto fgAt = [&](std::int32_t x, std::int32_t y) { return blocks.fg(x, y); };
  auto bgAt = [&](std::int32_t x, std::int32_t y) { return blocks.bg(x, y); };

  // The sixteen mask textures, looked up once a chunk.
  std::array<orvane::Rectangle, 16> maskClips;
  if (options.blockBorders) {
    // The masks are the atlas textures "W0" to "W15".
    for (std::size_t m = 0; m < maskClips.size(); ++m) maskClips[m] = textures.get("W" + std::to_string(m));
  }
  auto quad = [&](bool background, std::int32_t lx, std::int32_t ly, std::string_view texture,
                  std::optional<std::array<double, 4>> color, std::int32_t mask) {
    ChunkQuad& q = out.emplace_back();
    q.background = background;
    // Sixteen pixels a cell. Local rows count upward while the picture's y goes down, so ly 0
    // lands at y 112 and ly 7 at y 0.
    q.x = 16 * lx;
    q.y = 16 * (7 - ly);
    q.texture = texture;
    q.clip = textures.get(texture);
    q.color = color;
    // A mask of -1 leaves the quad without one; with borders off, every quad keeps the default -1.
    if (options.blockBorders && mask >= 0) {
      q.mask = mask;
      q.maskClip = maskClips[static_cast<std::size_t>(mask)];
    }
  };

  // Chunk (2, -1) covers x 16 to 23 and y -8 to -1.
  const std::int32_t x0 = chunkX * 8;
  const std::int32_t y0 = chunkY * 8;
  for (std::int32_t lx = 0; lx < 8; ++lx) {
    for (std::int32_t ly = 0; ly < 8; ++ly) {
      const std::int32_t x = x0 + lx;
      const std::int32_t y = y0 + ly;
      const BlockData* cell = blocks.cell(x, y);
      // A cell the reader cannot find yields no quads.
      if (!cell) continue;
      const BlockId fg = cell->fg;
      const BlockId bg = cell->bg;
      const bool grass = fg == k.dirtGrass;

      // Background: only where a foreground gap, here or beside, shows it.
      if (!bg.isAir() &&
          (transparent(fg) || grass || fg == k.basaltColumn || transparent(blocks.fg(x + 1, y)) ||
           transparent(blocks.fg(x - 1, y)) || transparent(blocks.fg(x, y + 1)) || transparent(blocks.fg(x, y - 1)))) {
        const std::int32_t mask = options.blockBorders ? borderMask(bg, grass, bgAt, x, y) : -1;
        const std::string_view texture = BlockTextureRules::background(blocks, x, y, bg);
        std::optional<std::array<double, 3>> wool;
        // Background wool is halved to match the background shade.
        if (bg == k.wool) wool = woolColourOf(cell->dataBG, options);
        if (wool) {
          quad(true, lx, ly, "wool", std::array<double, 4>{(*wool)[0] * 0.5, (*wool)[1] * 0.5, (*wool)[2] * 0.5, 1},
               mask);
        } else if (textures.hasTexture(texture)) {
          quad(true, lx, ly, texture, kBackgroundShade, mask);
        } else {
          ORVANE_LOG("(world) Bad texture: " + std::string(texture) + " (BG is " + bg.name() + ")");
        }
      }

      // An air foreground leaves only the background quad.
      if (fg.isAir()) continue;
      const std::int32_t mask = options.blockBorders ? borderMask(fg, grass, fgAt, x, y) : -1;
      const std::string_view texture = BlockTextureRules::foreground(blocks, x, y, fg, options.timeMs);
      std::optional<std::array<double, 3>> wool;
      if (fg == k.wool) wool = woolColourOf(cell->dataFG, options);
      if (wool) {
        quad(false, lx, ly, "wool", std::array<double, 4>{(*wool)[0], (*wool)[1], (*wool)[2], 1}, mask);
      } else if (textures.hasTexture(texture)) {
        quad(false, lx, ly, texture, std::nullopt, mask);
        // The overlay follows the trunk's own quad so it draws on top, and it carries no mask.
        const std::string_view leaves = BlockTextureRules::leavesOverlay(blocks, x, y, fg);
        if (!leaves.empty()) quad(false, lx, ly, leaves, std::nullopt, -1);
      } else {
        ORVANE_LOG("(world) Bad texture: " + std::string(texture) + " (FG is " + fg.name() + ")");
      }
    }
  }
}
