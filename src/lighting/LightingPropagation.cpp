// How one light reaches the blocks: rays marched through the world, blocked
// by solid blocks and tinted by water (blue survives it) and by green blocks
// (green survives them). Sky light is a ray toward the sun and a ray straight
// up, which end at open sky: a cell with a see-through background. A point
// light casts rays every 5 degrees over the cone that can reach the map.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "content/BlockInfo.h"
#include "lighting/Lighting.h"
#include "lighting/WorldBlockReader.h"
#include "orvane/Log.h"
#include "orvane/Mathz.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace {

// The colour of the ambient sky light (the straight-up ray).
constexpr std::uint32_t kAmbientColour = 0x5097BB;
// Ray distances are counted in sixteenths of a block.
constexpr double kSixteenth = 0.0625;
constexpr double kSkyStart = 15;
constexpr double kSkyEnd = 1600;
constexpr double kPointStart = 14;
constexpr double kPointStep = 15;
constexpr std::int32_t kPointAngleStep = 5;
// A solid block on a point light's ray takes 1 / 5.5 off its strength.
constexpr double kSolidLoss = 5.5;
constexpr double kDegrees = 180 / std::numbers::pi;

// Per channel (red, green, blue) the part of light that survives one water
// block and one green block.
constexpr std::array<double, 3> kWater{0.5, 0.85, 0.95};
constexpr std::array<double, 3> kGreen{0.5, 0.95, 0.75};

// k^n for the counts rays meet, looked up rather than computed per sample.
class Powers {
 public:
  explicit Powers(const std::array<double, 3>& k) {
    for (std::size_t c = 0; c < 3; ++c) {
      for (std::size_t n = 0; n < kTable; ++n) table_[c][n] = std::pow(k[c], static_cast<double>(n));
      k_[c] = k[c];
    }
  }
  double operator()(std::size_t channel, std::int32_t n) const {
    if (n >= 0 && static_cast<std::size_t>(n) < kTable) return table_[channel][static_cast<std::size_t>(n)];
    return std::pow(k_[channel], static_cast<double>(n));
  }

 private:
  static constexpr std::size_t kTable = 128;
  std::array<std::array<double, kTable>, 3> table_{};
  std::array<double, 3> k_{};
};

const Powers& waterPowers() {
  static const Powers powers(kWater);
  return powers;
}
const Powers& greenPowers() {
  static const Powers powers(kGreen);
  return powers;
}

// A light's colour as 0xRRGGBB; a stored colour never has alpha bits, and a
// damaged record's are dropped rather than spilt into the alpha sums.
std::uint32_t lightColour(const Light& light) { return static_cast<std::uint32_t>(light.lightSourceColor) & 0xFFFFFFu; }

// The direction toward the sun, in steps of 2.5 units of the time of day;
// its y is negative by day (the slanted ray climbs) and positive by night.
struct Sun {
  double dirX;
  double dirY;
};
Sun sunDirection(const World& world) {
  double a = std::floor(world.weatherAndTime.timeOfDay / 2.5) * 2.5 / 50 * std::numbers::pi;
  return Sun{-std::cos(a), -std::sin(a)};
}

// What a ray tests in each block it looks at, by interned id.
struct RayBlocks {
  BlockId water{"water"};
  int green = BlockInfo::groupIndex("lightBounce_green");
};
const RayBlocks& rayBlocks() {
  static const RayBlocks blocks;
  return blocks;
}

// One sky ray on its way: how much solid ground it has passed (starting at
// 1, half a hit per block), the water and green blocks it went through, and
// whether it has ended.
struct SkyRay {
  double hits = 1;
  std::int32_t water = 0;
  std::int32_t green = 0;
  bool done = false;

  // Looks at one block. The vertical ray of a single block's light counts
  // water as a tenth of a hit and does not see green blocks.
  void look(WorldBlockReader& blocks, const RayBlocks& ids, std::int32_t x, std::int32_t y, bool singleBlock = false) {
    const BlockData* cell = blocks.cell(x, y);
    BlockId fg = cell ? cell->fg : BlockId::air();
    if (BlockInfo::has(fg, BlockInfo::Solid)) {
      if (hits > 4) done = true;
      hits += 0.5;
    } else if (fg == ids.water) {
      ++water;
      if (singleBlock) hits += 0.1;
    } else if (!singleBlock && BlockInfo::inBlockGroup(ids.green, fg)) {
      ++green;
    } else if (BlockInfo::has(cell ? cell->bg : BlockId::air(), BlockInfo::Transparent)) {
      done = true;
    }
  }
};

// Sun alpha: open sky gives 223.125 times the sun's height, and each solid
// block passed takes 31.875 of it; seven darken it fully.
std::uint32_t sunAlpha(const SkyRay& ray, const Sun& sun) {
  return static_cast<std::uint32_t>(std::floor(std::max(0.0, 4 - (ray.hits - 0.5)) * 0.25 * 255 * std::fabs(sun.dirY)));
}
// Ambient alpha: 159 under open sky, five solid blocks darken it fully.
std::uint32_t ambientAlpha(const SkyRay& ray) {
  return static_cast<std::uint32_t>(std::floor(std::max(0.0, 3 - (ray.hits - 0.5)) * 0.25 * 255));
}

// The two sky rays of one block: toward the sun and straight up.
// Marching stops once both rays are done or 100 blocks out.
void traceSky(WorldBlockReader& blocks, const Sun& sun, std::int32_t x, std::int32_t y, SkyRay& slanted,
              SkyRay& vertical, bool singleBlock) {
  const RayBlocks& ids = rayBlocks();
  double dist = kSkyStart;
  for (;;) {
    if (!slanted.done) {
      if (sun.dirY > 0 || y < 0) {
        slanted.hits = 5;
        slanted.done = true;
      } else {
        double d = dist * kSixteenth;
        slanted.look(blocks, ids, x + floorInt(d * sun.dirX), y - floorInt(d * sun.dirY));
      }
    }
    if (!vertical.done) {
      if (y < 0) {
        vertical.hits = 5;
        vertical.done = true;
      } else {
        vertical.look(blocks, ids, x, y + floorInt(dist * kSixteenth), singleBlock);
      }
    }
    if (slanted.done && vertical.done) return;
    dist = dist + 15 + dist / 45;
    if (dist > kSkyEnd) return;
  }
}

void eraseCached(std::int32_t x, std::int32_t y) {
  if (!Lighting::lightingCache.empty()) Lighting::lightingCache.erase(Lighting::cacheKey(x, y));
}

}  // namespace

std::uint32_t Lighting::lightDampen(std::uint32_t colour, std::int32_t water, std::int32_t green) {
  if (water <= 0 && green <= 0) return 0;
  const Powers& kA = waterPowers();
  const Powers& kB = greenPowers();
  std::uint32_t result = 0;
  for (std::size_t c = 0; c < 3; ++c) {
    const int shift = 16 - 8 * static_cast<int>(c);
    double v = (colour >> shift) & 0xFFu;
    double lost;
    if (water > 0 && green > 0) {
      lost = v * (1 - kB(c, green)) * (1 - kA(c, water));
    } else if (water > 0) {
      lost = v * (1 - kA(c, water));
    } else {
      lost = v * (1 - kB(c, green));
    }
    result |= static_cast<std::uint32_t>(std::floor(lost)) << shift;
  }
  return result;
}

void Lighting::renderLight(World& world, const WorldChunk& chunk, const Light& light, LightMapPixels& map) {
  WorldBlockReader blocks(world);
  if (light.lightSourceType == "sky") {
    skyPass(blocks, chunk, light, map);
  } else if (light.lightSourceType == "radial") {
    pointPass(blocks, chunk, light, map);
  } else {
    ORVANE_LOG("Invalid light source type!");
  }
}

void Lighting::skyPass(WorldBlockReader& blocks, const WorldChunk& chunk, const Light& light, LightMapPixels& map) {
  const Sun sun = sunDirection(blocks.world());
  const std::uint32_t colour = lightColour(light);
  const std::int32_t x0 = chunk.chunkX * 8;
  const std::int32_t y0 = chunk.chunkY * 8;
  LightMapPixels sunLight{};
  LightMapPixels ambient{};
  for (std::int32_t i = -2; i <= 9; ++i) {
    for (std::int32_t j = -2; j <= 9; ++j) {
      const std::int32_t x = x0 + i;
      const std::int32_t y = y0 + j;
      eraseCached(x, y);
      SkyRay slanted, vertical;
      traceSky(blocks, sun, x, y, slanted, vertical, false);
      setPixelOfChunk(sunLight, i + 2, 9 - j, tinted(colour, sunAlpha(slanted, sun), slanted.water, slanted.green));
      setPixelOfChunk(ambient, i + 2, 9 - j,
                      tinted(kAmbientColour, ambientAlpha(vertical), vertical.water, vertical.green));
    }
  }
  for (std::size_t k = 0; k < map.size(); ++k)
    map[k] = mixColorsAdditive(mixColorsAdditive(map[k], sunLight[k]), ambient[k]);
}

void Lighting::pointPass(WorldBlockReader& blocks, const WorldChunk& chunk, const Light& light, LightMapPixels& map) {
  const RayBlocks& ids = rayBlocks();
  const double lx = light.x;
  const double ly = light.y;
  const double size = light.lightSourceSize;
  const std::uint32_t colour = lightColour(light);
  const std::int32_t x0 = chunk.chunkX * 8;
  const std::int32_t y0 = chunk.chunkY * 8;

  // The cone of rays that can reach the 12 by 12 area around the chunk;
  // angles in degrees with y measured downward, as on the light map.
  const double mx = x0 + 4;
  const double my = y0 + 4;
  const double distC = orvane::Mathz::distance(mx - lx, my - ly);
  const double angleC = std::atan2(ly - my, mx - lx) * kDegrees;
  const double ratio = Lighting::kMapHalfDiagonal / distC;
  const double half = ratio > 1 ? 180 : std::asin(ratio) * kDegrees;
  const auto aStart = static_cast<std::int64_t>(5 * std::floor((angleC - half + 1080 - 10) / 5 + 0.5));
  const auto aEnd = static_cast<std::int64_t>(5 * std::floor((angleC + half + 1080 - 10) / 5 + 0.5));

  const double offX = lx - x0;
  const double offY = y0 + 8 - ly;
  LightMapPixels rays{};
  setPixelOfChunk(rays, floorInt(offX) + 2, floorInt(offY) + 2, colour | 0xFF000000u);

  const double reach = std::min(size, distC + Lighting::kMapHalfDiagonal + 2);
  for (std::int64_t a = aStart; a <= aEnd; a += kPointAngleStep) {
    const double radians = static_cast<double>(a) * std::numbers::pi / 180;
    const double cosA = std::cos(radians);
    const double sinA = std::sin(radians);
    std::int32_t solid = 0, water = 0, green = 0;
    for (double dist = kPointStart; reach >= dist * kSixteenth; dist += kPointStep) {
      const double along = dist * kSixteenth;
      const double dx = cosA * dist * kSixteenth;
      const double dy = sinA * dist * kSixteenth;
      const std::int32_t px = floorInt(dx + offX);
      const std::int32_t py = floorInt(dy + offY);
      if (px >= -2 && px <= 10 && py >= -2 && py <= 10) {
        // A block is lit by its own step before it counts as solid: the face
        // of a wall is lit, what lies behind it darker. The later write wins.
        const double v = 1 - along / size - solid / kSolidLoss;
        const auto alpha = v > 0 ? static_cast<std::uint32_t>(std::floor(255 * std::sqrt(v))) : 0u;
        setPixelOfChunk(rays, px + 2, py + 2, tinted(colour, alpha, water, green));
        eraseCached(x0 + px, y0 + 7 - py);
      }
      const BlockId fg = blocks.fg(floorInt(lx + dx), floorInt(ly - dy));
      if (BlockInfo::has(fg, BlockInfo::Solid)) {
        if (++solid >= 4) break;
      } else if (fg == ids.water) {
        ++water;
      } else if (BlockInfo::inBlockGroup(ids.green, fg)) {
        ++green;
      }
    }
  }
  for (std::size_t k = 0; k < map.size(); ++k) map[k] = mixColorsAdditive(map[k], rays[k]);
}

std::uint32_t Lighting::renderLightPoint(World& world, std::int32_t x, std::int32_t y, const Light& light) {
  WorldBlockReader blocks(world);
  const std::uint32_t colour = lightColour(light);
  if (light.lightSourceType == "sky") {
    const Sun sun = sunDirection(world);
    SkyRay slanted, vertical;
    traceSky(blocks, sun, x, y, slanted, vertical, true);
    // A ray that runs out of distance before it is done adds nothing.
    std::uint32_t a = slanted.done ? tinted(colour, sunAlpha(slanted, sun), slanted.water, slanted.green) : colour;
    std::uint32_t b =
        vertical.done ? tinted(kAmbientColour, ambientAlpha(vertical), vertical.water, 0) : kAmbientColour;
    return mixColorsAdditive(mixColorsAdditive(0, a), b);
  }
  // Any other type is a point light: one ray from the light to the block.
  const double lx = light.x;
  const double ly = light.y;
  const double size = light.lightSourceSize;
  const RayBlocks& ids = rayBlocks();
  const double dist0 = orvane::Mathz::distance(x + 0.5 - lx, y + 0.5 - ly);
  const double theta = std::atan2(y + 0.5 - ly, x + 0.5 - lx);
  const double cosT = std::cos(theta);
  const double sinT = std::sin(theta);
  const double reach = std::min(size, dist0);
  std::int32_t solid = 0, water = 0, green = 0;
  double dist = kPointStart;
  while (reach >= dist * kSixteenth) {
    const BlockId fg = blocks.fg(floorInt(lx + cosT * dist * kSixteenth), floorInt(ly + sinT * dist * kSixteenth));
    if (BlockInfo::has(fg, BlockInfo::Solid)) {
      if (++solid >= 4) break;
    } else if (fg == ids.water) {
      ++water;
    } else if (BlockInfo::inBlockGroup(ids.green, fg)) {
      ++green;
    }
    dist += kPointStep;
  }
  const double v = 1 - dist * kSixteenth / size - solid / kSolidLoss;
  const auto alpha = v > 0 ? static_cast<std::uint32_t>(std::floor(255 * std::sqrt(v))) : 0u;
  return tinted(colour, alpha, water, green);
}
