// Mobs, drops and placed objects: their records, and the links that keep each
// one listed in the chunk under it and held by that chunk's region.

#include <cmath>

#include "content/BlockInfo.h"
#include "content/Inventory.h"
#include "content/ObjectInfo.h"
#include "orvane/Log.h"
#include "orvane/Mathz.h"
#include "orvane/Random.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Value;

namespace {

std::string textOf(const Value& v) { return v.isString() ? v.asString() : v.toString(); }

// The player lives in the world's data file and is never listed in a chunk or
// a region.
bool isPlayer(const std::string& id) { return id == "char"; }

}  // namespace

std::string World::newEntityId() {
  return std::to_string(static_cast<std::int64_t>(std::floor(orvane::Random::next() * orvane::Mathz::MAX_INT)));
}

std::string World::freshKey(const std::string& prefix, const Value& held, const Value* alsoHeld) {
  // Drawn until free: ids are random among two billion, and in a world of
  // tens of thousands of drops two of them meet, more likely than not. The
  // new record would take the old one's place, and its items would be lost.
  std::string key;
  do key = prefix + newEntityId();
  while (held.has(key) || (alsoHeld && alsoHeld->has(key)));
  return key;
}

Value World::entityObject(std::string_view type) const {
  if (type == "drop") return drops;
  if (type == "mob") return mobs;
  if (type == "object") return objects;
  return Value::map();
}

Value World::newMob(const std::string& id, const std::string& type, const std::string& graphicsType, double x,
                    double y, double health) {
  if (Value existing = mobs.get(id); !existing.isNull()) return existing;
  Value mob = Value::map({{"id", id},
                          {"type", type},
                          {"x", x},
                          {"y", y},
                          {"state", "default"},
                          {"collisionMode", "walking"},
                          {"xSpeed", 0.0},
                          {"ySpeed", 0.0},
                          {"health", health},
                          {"maxHealth", health},
                          {"air", 100.0},
                          {"graphicsType", graphicsType},
                          {"textureDirection", 1},
                          {"textureSet", 0},
                          {"textureFrame", 1.0}});
  if (type != "char") {
    mob.set("leftArrow", false);
    mob.set("rightArrow", false);
    mob.set("upArrow", false);
    mob.set("downArrow", false);
  }
  if (type == "zombie") mob.set("targeting", "char");
  mobs.set(id, mob);
  if (!isPlayer(id)) linkEntityToChunk(id, "mob", x, y);
  return mobs.get(id);
}

void World::throwDrop(const std::string& type, std::int32_t count, double x, double y, const Value& data) {
  const double r1 = orvane::Random::next();
  const double xSpeed = orvane::Random::next() - 0.5;
  addDropEntity(type, count, x, y, xSpeed, -1.5, r1, std::nullopt, data);
}

void World::addDrop(bool fromBlock, const std::string& type, double x, double y, std::int32_t count, const Value& data,
                    const Value& blockData) {
  if (gameMode == "creative") return;
  auto drop = [&](const std::string& kind, std::int32_t n, double px, double py) { throwDrop(kind, n, px, py, data); };
  if (!fromBlock) {
    if (count > 0) drop(type, count, x, y);
    return;
  }
  Value rows = BlockInfo::get(type).get("dropDifferent");
  if (!rows.isArray()) {
    drop(type, 1, x + 0.5, y + 0.5);
    return;
  }
  for (const Value& row : rows.asArray()) {
    if (row.has("dataConditions")) {
      Value conditions = row.get("dataConditions");
      if (!blockData.isMap()) continue;
      bool met = true;
      if (conditions.isMap()) {
        for (const auto& [key, wanted] : conditions.asMap()) {
          if (textOf(blockData.get(key)) != textOf(wanted)) {
            met = false;
            break;
          }
        }
      }
      if (!met) continue;
    }
    std::int32_t amount = row.get("amount").toInt(0);
    if (amount <= 0) continue;
    // An absent or zero chance makes every draw succeed (1 / 0 is infinite);
    // an infinite one never does.
    double chance = row.get("iChance").toNumber(0);
    std::int32_t won = 0;
    for (std::int32_t i = 0; i < amount; ++i) {
      if (1.0 / chance > orvane::Random::next()) ++won;
    }
    if (won >= 1) drop(row.get("type").asString(), won, x + 0.5, y + 0.5);
  }
}

void World::addDropEntity(const std::string& type, std::int32_t count, double x, double y, double xSpeed,
                          double ySpeed, double r1, const std::optional<std::string>& id, const Value& data) {
  std::string key = id ? "drop" + *id : freshKey("drop", drops);
  Value record = Value::map({{"type", type},
                             {"count", count},
                             {"x", x},
                             {"y", y},
                             {"xSpeed", xSpeed},
                             {"ySpeed", ySpeed},
                             {"r1", r1}});
  if (data.isMap() && !data.asMap().empty()) {
    Value copy = Value::map();
    for (const auto& [k, v] : data.asMap()) copy.set(k, v);
    record.set("data", copy);
  }
  drops.set(key, record);
  linkEntityToChunk(key, "drop", x, y);
}

Value World::addObject(const std::string& type, double x, double y, const Value& data, const std::string& id) {
  ObjectDefinition kind = ObjectInfo::get(type);
  const orvane::Point origin = kind.offsetFromOrigin();
  for (const orvane::Rectangle& r : kind.boxes("boundingBox", data)) {
    orvane::Rectangle box(x + origin.x + r.x, y + origin.y + r.y, r.get_width(), r.get_height());
    if (entityCollision(box)) return Value();
  }
  // A campfire's timer goes by its object's id.
  std::string key = !id.empty() ? "object" + id : freshKey("object", objects, &timers);
  if (type == "campfire") addTimer(key, "campfire", x, y, 0.2);
  Value record = Value::map({{"id", key},
                             {"type", type},
                             {"x", x},
                             {"y", y},
                             {"health", kind.get("maxHealth")},
                             {"hitAnimation", 0}});
  if (data.isMap()) {
    for (const auto& [k, v] : data.asMap()) record.set(k, v);
  }
  objects.set(key, record);
  linkEntityToChunk(key, "object", x, y);
  return record;
}

void World::dropInventory() {
  Value player = mobs.get("char");
  const double x = player.get("x").toNumber(0);
  const double y = player.get("y").toNumber(0);
  for (std::size_t slot = 0; slot < inventory.size() && slot < Inventory::kSlots; ++slot) {
    Item& item = inventory[slot];
    if (item.type == "air") continue;
    addDrop(false, item.type, x, y, item.count, item.data);
    item = Inventory::emptyItem();
  }
}

bool World::linkEntityToChunk(const std::string& id, const std::string& type, double x, double y) {
  if (isPlayer(id) && type == "mob") return false;
  const std::int32_t cx = floorToInt(x * 0.125);
  const std::int32_t cy = floorToInt(y * 0.125);
  if (cy < 0) return false;
  Region* region = getRegion(cx * 8.0);
  if (!region) return false;
  WorldChunk* chunk = ensureChunk(cx, cy, region);
  if (!chunk->entities) chunk->entities.emplace();

  Value record = entityObject(type).get(id);
  Value* held = type == "object" ? &region->objects : type == "mob" ? &region->mobs : type == "drop" ? &region->drops
                                                                                                      : nullptr;
  if (held && record.isMap()) {
    if (!held->isMap()) *held = Value::map();
    held->set(id, record);
    // An object's timer (a campfire's shares its id) goes with it: left in
    // the region it came from, it would leave the world with that region.
    const Value timer = type == "object" ? timers.get(id) : Value();
    if (timer.isMap()) {
      if (!region->timers.isMap()) region->timers = Value::map();
      region->timers.set(id, timer);
      timer.set("region", region->x);
    }
    // A record is saved by one region only: one that another region's file
    // listed (it stood in this region's strip) leaves that region now, or
    // both files would hold it.
    for (auto& [rx, other] : loadedRegions) {
      if (other.get() == region) continue;
      bool changed = false;
      for (Value theirs : {other->entityObject(type), timer.isMap() ? other->timers : Value()}) {
        if (theirs.isMap() && theirs.remove(id)) changed = true;
      }
      if (!changed) continue;
      // Its file no longer holds the record once this region's does: the
      // next commit writes both.
      other->needsSave = true;
      // Its file, written or on its way to the disk, still lists the record:
      // touched, the region stays in memory until it is written again.
      other->boop();
    }
  }
  region->needsSave = true;
  if (!chunk->entities->has(id)) appendSavingChunk(chunk);
  chunk->entities->set(id, WorldChunk::EntityRef{id, type});
  ++objectStamp_;
  if (record.isMap()) record.set("lastInChunk", Value::map({{"x", cx}, {"y", cy}}));
  return true;
}

void World::relinkEntityToChunk(const std::string& id, const std::string& type, std::int32_t lastX,
                                std::int32_t lastY, double x, double y) {
  if (isPlayer(id)) return;
  if (!type.empty()) {
    Value record = entityObject(type).get(id);
    if (!record.isMap()) return;
    Value last = record.get("lastInChunk");
    lastX = last.get("x").toInt(0);
    lastY = last.get("y").toInt(0);
  }
  const std::int32_t cx = floorToInt(x * 0.125);
  const std::int32_t cy = floorToInt(y * 0.125);
  Region* region = getRegion(cx * 8.0);
  if (!region) return;
  WorldChunk* chunk = ensureChunk(cx, cy, region);
  if (cx == lastX && cy == lastY && chunk->entities && chunk->entities->has(id)) return;

  WorldChunk* old = findChunk(lastX, lastY);
  const WorldChunk::EntityRef* listed = old && old->entities ? old->entities->find(id) : nullptr;
  std::string kind;
  if (listed) {
    kind = listed->type;
  } else if (type.empty()) {
    ORVANE_LOG("Error: Type is null on " + id);
    return;
  } else {
    kind = type;
  }

  Region* oldRegion = getRegion(lastX * 8.0);
  // Within one region the record stays where it is in the region's map,
  // which the link below finds it in: taken out and put back, it would move
  // the whole map behind it, at every chunk border a drop of a heap falls
  // through.
  if (oldRegion && oldRegion != region && (kind == "object" || kind == "mob" || kind == "drop")) {
    Value held = oldRegion->entityObject(kind);
    if (held.isMap()) {
      held.remove(id);
      // Its file no longer holds the record once the new region's does: the
      // next commit writes both, as one.
      oldRegion->needsSave = true;
    }
  }
  linkEntityToChunk(id, kind, x, y);
  if ((cx != lastX || cy != lastY) && old && old->entities && old->entities->has(id)) {
    old->entities->remove(id);
    // The old chunk's record must stop listing the entity too, or a reload
    // would list it in two chunks.
    appendSavingChunk(old);
  }
  appendSavingChunk(chunk);
}
