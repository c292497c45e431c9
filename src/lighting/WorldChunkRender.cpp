// Drawing a chunk: its cells become quads in two pools, the background layer
// and the foreground layer, which the game scene places on screen with the
// chunk's light map over them.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/GlobalSave.h"
#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "app/Textures.h"
#include "content/Palette.h"
#include "lighting/ChunkQuads.h"
#include "lighting/Lighting.h"
#include "lighting/WorldBlockReader.h"
#include "orvane/QuadPoolEntity.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace {

// The block atlas as chunk drawing reads it.
class AtlasTextures : public ChunkTextureSource {
 public:
  bool hasTexture(std::string_view id) override { return Textures::hasTexture(id); }
  orvane::Rectangle get(std::string_view id) override {
    const std::shared_ptr<orvane::Rectangle>& entry = Textures::get(id);
    return entry ? *entry : orvane::Rectangle();
  }
};

// What the chunk's picture depends on beyond its blocks: the border setting,
// the wool palette, and the frame's clock (0 without a running game root,
// the first frame of water and lava).
ChunkQuads::Options drawingOptions() {
  ChunkQuads::Options options;
  options.blockBorders = GlobalSave::blockBorders;
  options.timeMs = Main::Instance ? Main::Instance->lastTime : 0;
  options.woolColour = [](const std::string& name) -> std::optional<std::array<double, 3>> {
    const Palette::WoolColor* colour = Palette::getWoolColor(name);
    if (!colour) return std::nullopt;
    return colour->array;
  };
  return options;
}

// The per-vertex values of a quad: an attribute's four numbers for each of
// the six vertices. Kept between quads so that filling a pool allocates
// nothing once the chunk drawing has warmed up.
class QuadAttributes {
 public:
  const orvane::QuadPoolEntity::AttribValues* of(const ChunkQuad& q) {
    const bool color = q.color.has_value();
    const bool mask = q.mask >= 0;
    if (!color && !mask) return nullptr;
    orvane::QuadPoolEntity::AttribValues& values = color ? (mask ? both_ : colorOnly_) : maskOnly_;
    if (color) repeat(values["color"], *q.color);
    if (mask) {
      repeat(values["maskClip"], {q.maskClip.x, q.maskClip.y, q.maskClip.get_width(), q.maskClip.get_height()});
    }
    return &values;
  }

 private:
  static void repeat(std::vector<double>& out, const std::array<double, 4>& four) {
    out.resize(24);
    for (std::size_t i = 0; i < 24; ++i) out[i] = four[i & 3];
  }
  orvane::QuadPoolEntity::AttribValues both_, colorOnly_, maskOnly_;
};

}  // namespace

void WorldChunk::render(World& world, bool relight) {
  if (!imageDataFG) {
    imageDataBG = SW2Helpers::createQuadPoolEntity(Textures::textures, 10, true);
    imageDataFG = SW2Helpers::createQuadPoolEntity(Textures::textures, 12, true);
  } else {
    clearPools();
    // A texture pack chosen since the pools were made builds a new atlas.
    for (const auto& pool : {imageDataBG, imageDataFG}) {
      if (pool->get_texture() != Textures::textures) pool->set_texture(Textures::textures);
    }
  }
  isRenderable = true;

  // The quads of one chunk at a time: the game draws on one thread.
  static std::vector<ChunkQuad> quads;
  static QuadAttributes attributes;
  AtlasTextures atlas;
  {
    WorldBlockReader blocks(world);
    ChunkQuads::build(blocks, chunkX, chunkY, atlas, drawingOptions(), quads);
  }
  orvane::QuadPoolEntity::Quad quad;
  quad.quadSize = orvane::Point(16, 16);
  for (const ChunkQuad& q : quads) {
    quad.position = orvane::Vector3(q.x, q.y, 0);
    quad.clipPosition = orvane::Point(q.clip.x, q.clip.y);
    quad.clipSize = orvane::Point(q.clip.get_width(), q.clip.get_height());
    quad.attribValues = attributes.of(q);
    (q.background ? imageDataBG : imageDataFG)->addQuad(quad);
  }

  if (relight) Lighting::renderChunk(*this, world);
  imageDataBG->resetUnusedQuads();
  imageDataFG->resetUnusedQuads();
  world.loadedChunks.set(id, shared_from_this());
}

void WorldChunk::clearPools() {
  if (imageDataBG) imageDataBG->clearPool(true, true);
  if (imageDataFG) imageDataFG->clearPool(true, true);
}
