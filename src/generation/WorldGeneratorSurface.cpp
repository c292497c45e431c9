// The surface: grass on every dirt top and one roll for what stands on it;
// rocks and desert bushes on sand.

#include "generation/GenerationWorld.h"
#include "generation/WorldGenerator.h"
#include "world/Region.h"
#include "world/World.h"

namespace {

struct Ids {
  BlockId dirt{"dirt"};
  BlockId dirtGrass{"dirt_grass"};
  BlockId sand{"sand"};
  BlockId rock{"rock"};
  BlockId grassTall{"grass_tall"};
  BlockId grassMedium{"grass_medium"};
  BlockId grassShort{"grass_short"};
  BlockId bush{"bush"};
  BlockId flowerPatchYellow{"flower_patch_yellow"};
  BlockId flowerPatchRed{"flower_patch_red"};
  BlockId flowerBulb{"flower_bulb"};
  BlockId bushDesert{"bush_desert"};
};

const Ids& ids() {
  static const Ids table;
  return table;
}

// The plant blocks of the grass roll, by its upper bound.
struct PlantBand {
  std::int32_t upTo;
  BlockId Ids::*block;
};

constexpr PlantBand kPlantBands[] = {
    {35, &Ids::rock}, {65, &Ids::grassTall},         {70, &Ids::grassMedium},     {80, &Ids::grassShort},
    {90, &Ids::bush}, {95, &Ids::flowerPatchYellow}, {100, &Ids::flowerPatchRed},
};

}  // namespace

void WorldGenerator::dressSurface(Region& region, World& world) {
  const Ids& k = ids();
  const std::int32_t rx = region.x;
  GenerationWorld gen(world);
  Rolls rolls(world.seed, rx);
  auto isAir = [&](double x, double y) { return gen.getFG(x, y).isAir(); };
  auto place = [&](const char* type, double x, double y) { world.addObject(type, x, y, orvane::Value(), ""); };

  for (std::int32_t i = 0; i < regionWidth; ++i) {
    const std::int32_t x = rx * regionWidth + i;
    const std::int32_t h = gen.fgTop(x);
    const std::string biome = getBiomeAtX(x, world);
    const std::string specific = getSpecificBiomeAtX(x, world);
    const BlockId top = gen.getFG(x, h - 1);

    if (top == k.dirt) {
      gen.setFG(x, h - 1, k.dirtGrass);
      const std::int32_t r = rolls.roll(1, 200);
      if (r <= 20) {
        if (isAir(x, h + 1)) place("grass_double", x, h);
      } else if (r <= 100) {
        for (const PlantBand& band : kPlantBands) {
          if (r <= band.upTo) {
            gen.setFG(x, h, k.*band.block);
            break;
          }
        }
      } else if (r <= 150) {
        // The special plants, tried in order: the first that qualifies is the
        // only one tried, whether or not it then finds room.
        static const char* const homes[4] = {"red plains", "orange forest", "mushroom plains", "cotton field"};
        for (int special = 0; special < 4; ++special) {
          bool qualifies = specific == homes[special] && rolls.roll(1, 5) != 1;
          if (!qualifies) qualifies = rolls.roll(1, 50) == 1;
          if (!qualifies) continue;
          switch (special) {
            case 0:
              if (r <= 130 && isAir(x, h + 1)) place("flower_red_monocot", x, h);
              break;
            case 1:
              if (r <= 130) gen.setFG(x, h, k.flowerBulb);
              break;
            case 2:
              if (r <= 120 && isAir(x, h + 1)) place("mushroom_tall", x, h);
              break;
            default:
              if (r <= 120 && isAir(x, h + 1) && isAir(x + 1, h + 1)) {
                place("cotton_large", x - 0.5, h);
              } else if (isAir(x, h + 1)) {
                place("cotton_small", x, h);
              }
          }
          break;
        }
      } else if (r == 151) {
        gen.setFG(x, h, k.flowerBulb);
      } else if (r <= 160) {
        // A boulder needs three grass columns of this column's height; the
        // two to the left may lie in the previous region and are only read.
        bool room = isAir(x, h + 1) && isAir(x, h) && isAir(x - 1, h) && isAir(x - 1, h + 1) && isAir(x - 2, h) &&
                    isAir(x - 2, h + 1) && gen.getFG(x, h - 1) == k.dirtGrass &&
                    gen.getFG(x - 1, h - 1) == k.dirtGrass && gen.getFG(x - 2, h - 1) == k.dirtGrass;
        if (room) place("boulder", x - 2, h);
      }
    } else if (top == k.sand) {
      const std::int32_t r = rolls.roll(1, 100);
      if (r >= 91) {
        if (biome == "desert") gen.setFG(x, h, k.bushDesert);
      } else if (r >= 81) {
        gen.setFG(x, h, k.rock);
      }
    }
  }
}
