/*
 * Refills one of the reader's table entries on a miss, replacing the chunk it held before.
 */
#include "lighting/WorldBlockReader.h"

#include "world/World.h"

WorldChunk* WorldBlockReader::fetch(Entry& entry, std::int32_t cx, std::int32_t cy) {
  entry.cx = cx;
  entry.cy = cy;
  entry.chunk = world_.createChunk(cx, cy);
  // Marks the entry as usable, so later reads of this chunk skip the world lookup.
  entry.filled = true;
  return entry.chunk;
}
