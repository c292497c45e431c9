// The biome and height model: every region's biome pair, biome spot and
// start height come from the seed and the region index alone, and are cached
// in the region on first use.

#include <cmath>

#include "generation/WorldGenerator.h"
#include "world/Region.h"
#include "world/World.h"

using orvane::Value;

namespace {

Region& regionOf(std::int32_t rx, World& world) {
  // Without the no-create flag the lookup always gives a region.
  return *world.getRegion(static_cast<double>(rx) * 150);
}

std::string element(const Value& pair, std::size_t i) {
  if (!pair.isArray() || pair.size() <= i) return {};
  return pair.at(i).asString();
}

// The region whose values govern column x: left of its region's biome spot,
// the previous region.
std::int32_t governingRegion(std::int32_t x, World& world) {
  double rx = std::floor(x / 150.0);
  if (x < WorldGenerator::getBiomeSpot(static_cast<std::int32_t>(rx), world)) {
    return static_cast<std::int32_t>(std::floor(x / 150.0 - 1));
  }
  return static_cast<std::int32_t>(rx);
}

}  // namespace

Value WorldGenerator::getBiomeOfChunk(std::int32_t rx, World& world) {
  Region& region = regionOf(rx, world);
  if (region.biome.isNull()) {
    BiomePair pair = getBiomeByNumber(randomNumberSeed(regionSalt(region.x), 1, 600, world));
    region.biome = Value::array({pair[0], pair[1]});
  }
  return region.biome;
}

std::int32_t WorldGenerator::getBiomeSpot(std::int32_t rx, World& world) {
  Region& region = regionOf(rx, world);
  if (region.biomeSpot == -1) {
    region.biomeSpot = region.x * regionWidth + randomNumberSeed(regionSalt(region.x), 37, 112, world);
  }
  return region.biomeSpot;
}

std::int32_t WorldGenerator::getHeightOfChunk(std::int32_t rx, World& world) {
  Region& region = regionOf(rx, world);
  if (region.startHeight == -1) {
    std::string biome = element(getBiomeOfChunk(rx, world), 0);
    std::int32_t offset = biome == "mountain" ? 30 : biome == "beach" ? -30 : 0;
    region.startHeight =
        randomNumberSeed(regionSalt(region.x), worldHeight + 2 + offset, worldHeight + 30 + offset, world);
  }
  return region.startHeight;
}

std::string WorldGenerator::getBiomeAtX(std::int32_t x, World& world) {
  return element(getBiomeOfChunk(governingRegion(x, world), world), 0);
}

std::string WorldGenerator::getSpecificBiomeAtX(std::int32_t x, World& world) {
  return element(getBiomeOfChunk(governingRegion(x, world), world), 1);
}

std::int32_t WorldGenerator::getHeightOfChunkAtX(std::int32_t x, World& world) {
  return getHeightOfChunk(governingRegion(x, world), world);
}
