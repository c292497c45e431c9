#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "orvane/Point.h"
#include "world/Light.h"

class World;
class WorldChunk;
class WorldBlockReader;
namespace orvane {
class Image;
class QuadPoolEntity;
}  // namespace orvane

// The light maps of the drawn chunks and the light of single blocks.
//
// Each drawn chunk has a 12 by 12 light map: one colour per block for its 8 by
// 8 blocks and a rim of 2 blocks on every side, pixel (px, py) holding block
// (chunkX * 8 + px - 2, chunkY * 8 + 9 - py), so rows run downward. All maps
// live in one 360 by 360 atlas of 900 slots, drawn over the blocks with a
// multiplying blend. A map is baked on the CPU into a 12 by 12 buffer, one
// light after the other, and then written into the atlas image, which uploads
// it before the next draw.
//
// Colours are 0xAARRGGBB in unsigned 32 bits; a light's own colour is
// 0xRRGGBB.
class Lighting {
 public:
  Lighting() = delete;

  // A slot of the atlas: the lighting key of the chunk whose map it holds (-1:
  // none) and the frame in which it was last handed out (-1: never).
  struct Slot {
    std::int32_t key = -1;
    std::int32_t tick = -1;
  };
  static constexpr std::int32_t kMapSize = 12;
  static constexpr std::int32_t kSlotsPerRow = 30;
  static constexpr std::int32_t kSlotCount = kSlotsPerRow * kSlotsPerRow;
  static constexpr std::int32_t kAtlasSize = kMapSize * kSlotsPerRow;
  // The half diagonal of a light map's 12 by 12 blocks: a light whose size
  // falls short of the distance to the map's centre by more than this cannot
  // reach the map.
  static inline const double kMapHalfDiagonal = 6 * std::sqrt(2.0);
  // One light map, pixel (px, py) at px + 12 * py.
  using LightMapPixels = std::array<std::uint32_t, kMapSize * kMapSize>;

  // The sky light: type "sky", size 5, colour 0xFFEEEE; set by init.
  static Light sky;
  // Chunks baked since the game scene last read the figure.
  static std::int32_t chunksLitThisFrame;
  // The atlas, 360 by 360, and the pool the game scene draws the maps with.
  static std::shared_ptr<orvane::Image> image;
  static std::shared_ptr<orvane::QuadPoolEntity> entity;
  // Where the search for a slot to hand out starts.
  static std::int32_t currentIndex;
  static std::vector<Slot> slots;
  // The world's gameTime when lightingCache was last emptied.
  static double lastLightingCacheClear;
  // The light of single blocks for tinting entities, by block position (see
  // cacheKey).
  static std::unordered_map<std::uint64_t, std::uint32_t> lightingCache;
  // What getUV fills and returns.
  static orvane::Point point;

  // Makes the atlas, its pool and the slots afresh; once per game scene, after
  // the GL context exists.
  static void init();
  // The atlas position of a slot: the same point, overwritten by every call.
  static const orvane::Point& getUV(std::int32_t index);
  // Bakes the chunk's light map into its slot, taking a new slot when its own
  // was taken. When every slot was already handed out in this frame, nothing
  // is baked: the chunk is left due (staleLighting 0) for a later frame and
  // the answer is false.
  static bool renderChunk(WorldChunk& chunk, World& world);
  // The sky, then the placed lights of the chunks within 2 chunks whose light
  // can reach the chunk's map. Lights whose owner is gone are removed from
  // their chunks on the way.
  static std::vector<Light> getNearbyLights(World& world, WorldChunk& chunk);
  // The light at one block, for tinting entities; cached until the cache is
  // emptied or a bake relights the block. Opaque black outside the chunks in
  // memory.
  static std::uint32_t getBlockLight(World& world, std::int32_t x, std::int32_t y);

  // add's colour weighed by its alpha, added to base's and capped at 255;
  // the result is opaque and base's alpha is ignored.
  static std::uint32_t mixColorsAdditive(std::uint32_t base, std::uint32_t add);
  // Sets one pixel of a light map; positions outside it are ignored.
  static void setPixelOfChunk(LightMapPixels& pixels, std::int32_t x, std::int32_t y, std::uint32_t colour);

  // Adds one light to a light map being baked for the chunk.
  static void renderLight(World& world, const WorldChunk& chunk, const Light& light, LightMapPixels& map);
  // The colour one light gives one block.
  static std::uint32_t renderLightPoint(World& world, std::int32_t x, std::int32_t y, const Light& light);
  // What a light loses to `water` water blocks and `green` green blocks on its
  // way, per channel (alpha 0); callers subtract it.
  static std::uint32_t lightDampen(std::uint32_t colour, std::int32_t water, std::int32_t green);
  // The colour L at alpha α after `water` water and `green` green blocks.
  static std::uint32_t tinted(std::uint32_t colour, std::uint32_t alpha, std::int32_t water, std::int32_t green) {
    return alpha * 0x1000000u + colour - lightDampen(colour, water, green);
  }

  // Brings the maps' pixel size ("blockiness") in step with the lighting
  // setting.
  static void updateBlockiness();

  // ---- what the game scene does each frame ----
  // Whether the chunk's slot still holds its light map.
  static bool hasValidLightMap(const WorldChunk& chunk);
  // One drawn frame of a chunk's relight countdown: a pending count is
  // lowered, and the map is baked when the count runs out or the map is not
  // valid.
  static void relightIfDue(WorldChunk& chunk, World& world);
  // Adds the chunk's light map to `entity`: its 8 by 8 own texels (the rim
  // only feeds the blur) stretched over the chunk's 128 by 128 pixels with
  // their top left corner at (chunkX * 128, -(chunkY + 1) * 128), the world's
  // pixels with y turned downward; and marks the slot as in use this frame,
  // so that no chunk baked later in the frame takes it.
  static void addChunkQuad(const WorldChunk& chunk);
  // Empties lightingCache once gameTime lies more than 60 seconds of play
  // from the last emptying (either way: another world's clock may be behind),
  // and notes the time of this one.
  static void clearCacheIfDue(double gameTime);
  // Empties lightingCache now and notes gameTime as the time of it. Entering
  // a world does this: the cache is keyed by block position alone, so the
  // last world's entries would light this one's entities.
  static void clearCache(double gameTime);

  static std::uint64_t cacheKey(std::int32_t x, std::int32_t y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
  }

 private:
  static void skyPass(WorldBlockReader& blocks, const WorldChunk& chunk, const Light& light, LightMapPixels& map);
  static void pointPass(WorldBlockReader& blocks, const WorldChunk& chunk, const Light& light, LightMapPixels& map);
  // The frame count of the running application (0 without one).
  static std::int32_t frameTick();
  // Writes a baked map into the atlas at the chunk's slot.
  static void storeLightMap(std::int32_t index, const LightMapPixels& map);
};
