/*
 * Finishes a region at once: stage 100, marked generated, dequeued.
 */
#include "WorldGenerator.h"

#include "Region.h"
#include "World.h"

void WorldGenerator::generate(Region& region, World& world) {
  region.genStage = 100;
  region.generated = true;
  world.toGenerate.remove(region.x);
}
