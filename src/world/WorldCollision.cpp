// Whether a rectangle in world space (blocks, y upward; x, y its lower-left
// corner) overlaps placed objects or blocks of a group.

#include <algorithm>
#include <cmath>

#include "content/BlockInfo.h"
#include "content/ObjectInfo.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Rectangle;
using orvane::Value;

namespace {

// Calls hit(ref) for the first box of the named list ("boundingBox" or
// "collisionBox") of an object listed in the chunks around rect that meets
// rect, scanning one extra chunk on every side for boxes that reach out of
// the chunk their object is listed in. Returns whether something was hit.
template <class Hit>
bool scanObjects(World& world, const Rectangle& rect, std::string_view list, Hit hit) {
  // Division by 8 is exact, so this is the chunk of floor(v).
  auto chunkOf = [](double v) { return World::floorToInt(v / 8); };
  const std::int32_t x0 = chunkOf(rect.get_left()) - 1;
  const std::int32_t x1 = chunkOf(rect.get_right()) + 1;
  const std::int32_t y0 = chunkOf(rect.get_top()) - 1;
  const std::int32_t y1 = chunkOf(rect.get_bottom()) + 1;
  for (std::int32_t cx = x0; cx <= x1; ++cx) {
    for (std::int32_t cy = y0; cy <= y1; ++cy) {
      WorldChunk* chunk = world.createChunk(cx, cy);
      if (!chunk || !chunk->entities) continue;
      for (const auto& [key, ref] : *chunk->entities) {
        if (ref.type != "object") continue;
        Value record = world.objects.get(ref.id);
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
  return false;
}

}  // namespace

std::optional<World::CollisionObject> World::entityCollision(const Rectangle& rect) {
  std::optional<CollisionObject> found;
  scanObjects(*this, rect, "boundingBox", [&](const WorldChunk::EntityRef& ref) {
    found = CollisionObject{ref.type, ref.id};
  });
  return found;
}

std::optional<World::CollisionObject> World::blockEntityCollision(std::int32_t x, std::int32_t y) {
  return entityCollision(Rectangle(x, y, 1, 1));
}

World::CollisionObject* World::collision(const Rectangle& rect, std::string_view group) {
  if (scanObjects(*this, rect, "collisionBox", [&](const WorldChunk::EntityRef& ref) {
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
