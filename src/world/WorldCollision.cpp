// Whether a rectangle in world space (blocks, y upward; x, y its lower-left
// corner) overlaps placed objects or blocks of a group.

#include <algorithm>
#include <cmath>

#include "content/BlockInfo.h"
#include "content/ObjectInfo.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Rectangle;
using orvane::Value;

// Scanning one extra chunk on every side for boxes that reach out of the
// chunk their object is listed in.
template <class Hit>
bool World::scanObjects(const Rectangle& rect, std::string_view list, Hit hit) {
  // Division by 8 is exact, so this is the chunk of floor(v).
  auto chunkOf = [](double v) { return World::floorToInt(v / 8); };
  const std::int32_t x0 = chunkOf(rect.get_left()) - 1;
  const std::int32_t x1 = chunkOf(rect.get_right()) + 1;
  const std::int32_t y0 = chunkOf(rect.get_top()) - 1;
  const std::int32_t y1 = chunkOf(rect.get_bottom()) + 1;
  ObjectFreeChunks& known = objectFree_;
  if (known.stamp == objectStamp_ && x0 >= known.x0 && x1 <= known.x1 && y0 >= known.y0 && y1 <= known.y1) {
    // What the scan would do: touch the regions, and find nothing.
    for (Region* region : known.regions) {
      if (region) region->boop();
    }
    return false;
  }
  bool free = x1 - x0 <= 8;
  Region* regions[2] = {nullptr, nullptr};
  for (std::int32_t cx = x0; cx <= x1; ++cx) {
    for (std::int32_t cy = y0; cy <= y1; ++cy) {
      WorldChunk* chunk = createChunk(cx, cy);
      if (!chunk) {
        free = false;
        continue;
      }
      if (regions[0] != chunk->region && regions[1] != chunk->region) {
        if (!regions[0]) {
          regions[0] = chunk->region;
        } else if (!regions[1]) {
          regions[1] = chunk->region;
        } else {
          free = false;
        }
      }
      if (!chunk->entities) continue;
      for (const auto& [key, ref] : *chunk->entities) {
        if (ref.type != "object") continue;
        free = false;
        Value record = objects.get(ref.id);
        if (!record.isMap()) continue;
        ObjectDefinition kind = ObjectInfo::get(record.get("type").asString());
        const orvane::Point origin = kind.offsetFromOrigin();
        const double ox = record.get("x").toNumber() + origin.x;
        const double oy = record.get("y").toNumber() + origin.y;
        for (const Rectangle& b : kind.boxes(list, record)) {
          if (Rectangle(ox + b.x, oy + b.y, b.get_width(), b.get_height()).intersects(rect)) {
            hit(ref);
            return true;
          }
        }
      }
    }
  }
  // Making the chunks above moved the stamp; what was found holds from now.
  if (free) known = ObjectFreeChunks{x0, x1, y0, y1, {regions[0], regions[1]}, objectStamp_};
  return false;
}

std::optional<World::CollisionObject> World::entityCollision(const Rectangle& rect) {
  std::optional<CollisionObject> found;
  scanObjects(rect, "boundingBox", [&](const WorldChunk::EntityRef& ref) {
    found = CollisionObject{ref.type, ref.id};
  });
  return found;
}

std::optional<World::CollisionObject> World::blockEntityCollision(std::int32_t x, std::int32_t y) {
  return entityCollision(Rectangle(x, y, 1, 1));
}

World::CollisionObject* World::collision(const Rectangle& rect, std::string_view group) {
  if (scanObjects(rect, "collisionBox", [&](const WorldChunk::EntityRef& ref) {
        collisionObject.type = ref.type;
        collisionObject.id = ref.id;
      })) {
    return &collisionObject;
  }

  // Blocks, sampled at the left edge and every whole step from it plus a last
  // sample a sixteenth inside the right edge, crossed with the same rows from
  // the top edge: one sample per block column and row.
  const double left = rect.get_left();
  const double right = rect.get_right();
  const double top = rect.get_top();
  const double bottom = rect.get_bottom();
  if (right <= left) return nullptr;
  const int groupIndex = BlockInfo::groupIndex(group);
  for (double px = left; px < right;) {
    for (double py = top; py < bottom;) {
      BlockId id = getFG(std::floor(px), std::floor(py));
      if (BlockInfo::inBlockGroup(groupIndex, id)) {
        collisionObject.type = "block";
        collisionObject.id = id.name();
        return &collisionObject;
      }
      if (py == bottom - 0.0625) break;
      py = std::min(py + 1, bottom - 0.0625);
    }
    if (px == right - 0.0625) break;
    px = std::min(px + 1, right - 0.0625);
  }
  return nullptr;
}
