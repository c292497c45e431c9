// The lighting atlas and its slots, baking a chunk's light map, gathering the
// lights that reach a chunk and the per-block light of entities. How one
// light adds to a map or a block is in LightingPropagation.cpp.

#include "lighting/Lighting.h"

#include <cmath>
#include <string>

#include "app/GlobalSave.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Mathz.h"
#include "orvane/Orvane.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Rectangle.h"
#include "shader/LightingShader.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace {

// GL blend factors, as the GL standard numbers them.
constexpr std::int32_t kGlZero = 0;
constexpr std::int32_t kGlOne = 1;
constexpr std::int32_t kGlDstColor = 0x0306;

// The sky light, the same before init as after it.
Light skyLight() {
  Light light;
  light.lightSourceType = "sky";
  light.lightSourceSize = 5;
  light.lightSourceColor = 0xFFEEEE;
  return light;
}

}  // namespace

Light Lighting::sky = skyLight();
std::int32_t Lighting::chunksLitThisFrame = 0;
std::shared_ptr<orvane::Image> Lighting::image;
std::shared_ptr<orvane::QuadPoolEntity> Lighting::entity;
std::int32_t Lighting::currentIndex = 0;
std::vector<Lighting::Slot> Lighting::slots;
double Lighting::lastLightingCacheClear = 0;
std::unordered_map<std::uint64_t, std::uint32_t> Lighting::lightingCache;
orvane::Point Lighting::point;

void Lighting::init() {
  image = std::make_shared<orvane::Image>(kAtlasSize, kAtlasSize, 0xFFFF00FFu, true);
  entity = std::make_shared<orvane::QuadPoolEntity>(image, orvane::shader::BlendMode::NORMAL,
                                                    shader::LightingShader::getShader());
  entity->isTransparent = true;
  entity->layer = 18;
  // The colour below is multiplied by the light map; the alpha below is kept.
  entity->customBlendFunc = std::vector<std::int32_t>{kGlDstColor, kGlZero, kGlZero, kGlOne};
  updateBlockiness();
  // Every key becomes -1, so every chunk takes a new slot when next baked.
  slots.assign(static_cast<std::size_t>(kSlotCount), Slot{});
  sky = skyLight();
}

void Lighting::updateBlockiness() {
  if (!entity) return;
  // Factors 1, 4, 8 and 16 give 16, 4, 2 and 1 samples per light-map texel.
  double factor = GlobalSave::pixelLightingFactor;
  entity->setUniform("blockiness", orvane::Mathz::clamp(1, 16, 16.0 / factor));
}

const orvane::Point& Lighting::getUV(std::int32_t index) {
  auto column = static_cast<std::int32_t>(orvane::Mathz::modulus(index, kSlotsPerRow));
  auto row = static_cast<std::int32_t>(std::floor(index / static_cast<double>(kSlotsPerRow)));
  point.set(kMapSize * column, kMapSize * row);
  return point;
}

std::int32_t Lighting::frameTick() {
  orvane::Orvane* app = orvane::Orvane::instance();
  return app ? static_cast<std::int32_t>(app->tick) : 0;
}

bool Lighting::hasValidLightMap(const WorldChunk& chunk) {
  if (chunk.lightingIndex < 0 || chunk.lightingIndex >= static_cast<std::int32_t>(slots.size())) return false;
  return slots[static_cast<std::size_t>(chunk.lightingIndex)].key == chunk.lightingKey;
}

bool Lighting::renderChunk(WorldChunk& chunk, World& world) {
  if (slots.size() != static_cast<std::size_t>(kSlotCount)) slots.assign(static_cast<std::size_t>(kSlotCount), Slot{});
  if (!hasValidLightMap(chunk)) {
    // Slots handed out in this frame are skipped; any other is taken, from
    // whichever chunk had it. A frame that has handed out every slot bakes
    // no more: the chunk stays due and is baked in a later frame.
    const std::int32_t tick = frameTick();
    std::int32_t tried = 0;
    while (slots[static_cast<std::size_t>(currentIndex)].tick == tick) {
      if (++tried == kSlotCount) {
        chunk.staleLighting = 0;
        return false;
      }
      currentIndex = (currentIndex + 1) % kSlotCount;
    }
    Slot& slot = slots[static_cast<std::size_t>(currentIndex)];
    ++WorldChunk::lightingKeyIndex;
    chunk.lightingKey = WorldChunk::lightingKeyIndex;
    slot.key = WorldChunk::lightingKeyIndex;
    slot.tick = tick;
    chunk.lightingIndex = currentIndex;
  }
  ++chunksLitThisFrame;
  chunk.staleLighting = -1;

  LightMapPixels map{};
  for (const Light& light : getNearbyLights(world, chunk)) renderLight(world, chunk, light, map);
  storeLightMap(chunk.lightingIndex, map);
  return true;
}

void Lighting::storeLightMap(std::int32_t index, const LightMapPixels& map) {
  if (!image) return;
  std::array<std::uint8_t, kMapSize * kMapSize * 4> bytes;
  for (std::size_t i = 0; i < map.size(); ++i) {
    // Written without alpha: every pixel of the atlas stays opaque.
    bytes[i * 4] = 0xFF;
    bytes[i * 4 + 1] = static_cast<std::uint8_t>(map[i] >> 16);
    bytes[i * 4 + 2] = static_cast<std::uint8_t>(map[i] >> 8);
    bytes[i * 4 + 3] = static_cast<std::uint8_t>(map[i]);
  }
  const orvane::Point& uv = getUV(index);
  image->setPixels(bytes, orvane::Rectangle(uv.x, uv.y, kMapSize, kMapSize));
}

std::vector<Light> Lighting::getNearbyLights(World& world, WorldChunk& chunk) {
  std::vector<Light> found;
  found.push_back(sky);
  const double mx = chunk.chunkX * 8 + 4;
  const double my = chunk.chunkY * 8 + 4;
  for (std::int32_t i = -2; i <= 2; ++i) {
    for (std::int32_t j = -2; j <= 2; ++j) {
      WorldChunk* c = world.createChunk(chunk.chunkX + i, chunk.chunkY + j);
      if (!c || !c->lights) continue;
      for (const std::string& key : c->lights->keys()) {
        const Light* held = c->lights->find(key);
        if (!held) continue;
        Light light = *held;
        if (!light.origin) {
          c->lights->remove(key);
          continue;
        }
        const Light::Origin& origin = *light.origin;
        if (origin.type == "block") {
          if (world.getFG(origin.x, origin.y).name() != origin.id) {
            ORVANE_LOG("You aren't a " + origin.id + "!");
            c->lights->remove(key);
            continue;
          }
        } else if (origin.type == "object") {
          orvane::Value record = world.objects.get(origin.id);
          if (!record.isMap() || record.get("id").toString() != origin.id) {
            ORVANE_LOG("You aren't a " + origin.id + "!");
            c->lights->remove(key);
            continue;
          }
          // A moved object is listed in the chunk under it.
          world.relinkEntityToChunk(origin.id, "object", 0, 0, record.get("x").toNumber(), record.get("y").toNumber());
        }
        if (orvane::Mathz::distance(light.x - mx, light.y - my) - light.lightSourceSize - kMapHalfDiagonal < 0) {
          found.push_back(std::move(light));
        }
      }
    }
  }
  return found;
}

std::uint32_t Lighting::getBlockLight(World& world, std::int32_t x, std::int32_t y) {
  const std::uint64_t key = cacheKey(x, y);
  if (auto cached = lightingCache.find(key); cached != lightingCache.end()) return cached->second;
  WorldChunk* chunk = world.findChunk(World::floorToInt(x * 0.125), World::floorToInt(y * 0.125));
  if (!chunk) return 0xFF000000u;
  std::uint32_t c = 0;
  for (const Light& light : getNearbyLights(world, *chunk))
    c = mixColorsAdditive(c, renderLightPoint(world, x, y, light));
  lightingCache[key] = c;
  return c;
}

std::uint32_t Lighting::mixColorsAdditive(std::uint32_t base, std::uint32_t add) {
  const std::uint32_t alpha = add >> 24;
  // Nothing to add, and the sums of whole channels, need no fractions.
  if (alpha == 0) return 0xFF000000u | base;
  if (alpha == 255) {
    auto channel = [&](int shift) {
      std::uint32_t v = ((add >> shift) & 0xFFu) + ((base >> shift) & 0xFFu);
      return (v > 255 ? 255u : v) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
  }
  const double w = alpha / 255.0;
  auto channel = [&](int shift) {
    double v = ((add >> shift) & 0xFFu) * w + ((base >> shift) & 0xFFu);
    if (v > 255) v = 255;
    // Never negative: the cast floors.
    return static_cast<std::uint32_t>(v) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

void Lighting::setPixelOfChunk(LightMapPixels& pixels, std::int32_t x, std::int32_t y, std::uint32_t colour) {
  if (x < 0 || x >= kMapSize || y < 0 || y >= kMapSize) return;
  pixels[static_cast<std::size_t>(x + kMapSize * y)] = colour;
}

void Lighting::relightIfDue(WorldChunk& chunk, World& world) {
  bool due = false;
  if (chunk.staleLighting >= 0) {
    due = chunk.staleLighting == 0;
    --chunk.staleLighting;
  }
  if (due || !hasValidLightMap(chunk)) renderChunk(chunk, world);
}

void Lighting::addChunkQuad(const WorldChunk& chunk) {
  if (!hasValidLightMap(chunk)) return;
  if (entity) {
    const orvane::Point& uv = getUV(chunk.lightingIndex);
    orvane::QuadPoolEntity::Quad quad;
    quad.position = orvane::Vector3(chunk.chunkX * 128.0, -(chunk.chunkY + 1) * 128.0, 0);
    quad.clipPosition = orvane::Point(uv.x + 2, uv.y + 2);
    quad.clipSize = orvane::Point(8, 8);
    quad.quadSize = orvane::Point(128, 128);
    entity->addQuad(quad);
  }
  slots[static_cast<std::size_t>(chunk.lightingIndex)].tick = frameTick();
}

void Lighting::clearCacheIfDue(double gameTime) {
  if (std::fabs(lastLightingCacheClear - gameTime) <= 60) return;
  clearCache(gameTime);
}

void Lighting::clearCache(double gameTime) {
  lightingCache.clear();
  lastLightingCacheClear = gameTime;
}
