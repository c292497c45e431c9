/*
 * Builds the object table from a fixed list of kinds and looks kinds up by id. `initObjectData`
 * turns each `Kind` row into a record that holds only the optional fields the row sets. It then
 * replaces the door's box lists with entries chosen by its isClosed and direction data and gives
 * the "" kind a box entry with no rectangles. Only then does it swap in the new `objectData`.
 * Display names come from Language at build time. `get` falls back to the "" record for unknown
 * ids, and to an empty definition before the table exists.
 */
#include "content/ObjectInfo.h"

#include <optional>
#include <vector>

#include "app/Language.h"

using orvane::Value;

Value ObjectInfo::objectData = Value::map();

namespace {

// A rectangle in blocks relative to the kind's origin, before it becomes a map.
struct Rect {
  double x, y, width, height;
};

Value point(double x, double y) { return Value::map({{"x", x}, {"y", y}}); }

Value rect(const Rect& r) {
  return Value::map({{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
}

// A box list of one entry without conditions.
Value boxList(const Rect& r) { return Value::array({Value::map({{"value", Value::array({rect(r)})}})}); }

// Builds one box-list entry whose rectangle applies only when every listed data key equals its
// value, for example {{"isClosed", 1}}.
Value conditionalEntry(std::initializer_list<std::pair<std::string, Value>> conditions, const Rect& r) {
  return Value::map({{"value", Value::array({rect(r)})}, {"conditions", Value::map(conditions)}});
}

// One row of the kind list. An unset optional leaves its field out of the record, so a kind
// without sway stores no sway key.
struct Kind {
  const char* id;
  const char* nameKey;
  double offsetX, offsetY;
  std::optional<std::int32_t> sway;
  Rect texture;
  std::optional<std::int32_t> maxHealth;
  std::optional<Rect> bounding;   // one unconditional entry
  std::optional<Rect> collision;  // one unconditional entry
};

constexpr auto none = std::nullopt;

}  // namespace

void ObjectInfo::initObjectData() {
  // Each texture rectangle starts at minus the row's offset. The boulder's offset of 1.5 puts its
  // 3-wide texture at x -1.5 to 1.5. cobweb3 and cobweb4 have offset y 2, so their textures span y
  // -2 to 0 and hang below the origin. The door row sets no boxes because its lists are built
  // afterwards.
  static const std::vector<Kind> kinds = {
      {"grass_double", "GRASS", 0.5, 0, 1, {-0.5, 0, 1, 2}, 10, Rect{-0.5, 0, 1, 2}, none},
      {"boulder", "BOULDER", 1.5, 0, none, {-1.5, 0, 3, 2}, 80, Rect{-1, 0, 2, 1}, Rect{-1, 0, 2, 1}},
      {"mushroom_tall", "MUSHROOMS", 0.5, 0, 1, {-0.5, 0, 1, 2}, 10, Rect{-0.5, 0, 1, 2}, none},
      {"flower_red_monocot", "FLOWER_TALL_1", 0.5, 0, 1, {-0.5, 0, 1, 2}, 10, Rect{-0.5, 0, 1, 2}, none},
      {"cobweb1", "COBWEB", 0, 0, none, {0, 0, 1, 2}, 10, Rect{0, 0, 1, 2}, none},
      {"cobweb2", "COBWEB", 1, 0, none, {-1, 0, 1, 2}, 10, Rect{-1, 0, 1, 2}, none},
      {"cobweb3", "COBWEB", 0, 2, none, {0, -2, 1, 2}, 10, Rect{0, -2, 1, 2}, none},
      {"cobweb4", "COBWEB", 1, 2, none, {-1, -2, 1, 2}, 10, Rect{-1, -2, 1, 2}, none},
      {"cotton_large", "COTTON", 1, 0, 1, {-1, 0, 2, 2}, 20, Rect{-1, 0, 2, 2}, none},
      {"cotton_small", "COTTON", 0.5, 0, 1, {-0.5, 0, 1, 2}, 10, Rect{-0.5, 0, 1, 2}, none},
      {"chest", "CHEST", 0.5, 0, none, {-0.5, 0, 1, 1}, 50, Rect{-0.5, 0, 1, 1}, none},
      {"campfire", "CAMPFIRE", 1.5, 0, none, {-1.5, 0, 3, 2}, 50, Rect{-1.5, 0, 3, 2}, Rect{-1.5, 0, 3, 0.25}},
      {"door_wood", "DOOR", 0.5, 0, none, {-0.5, 0, 1, 2}, 50, none, none},
      {"bed", "BED", 1, 0, none, {-1, 0, 2, 1}, 50, Rect{-1, 0, 2, 0.625}, Rect{-1, 0, 2, 0.625}},
      {"", "NOTHING", 0, 0, none, {0, 0, 0, 0}, none, none, none},
  };

  Value table = Value::map();
  for (const Kind& kind : kinds) {
    Value r = Value::map();
    r.set("name", Language::get(kind.nameKey));
    r.set("offsetFromOrigin", point(kind.offsetX, kind.offsetY));
    if (kind.sway) r.set("sway", *kind.sway);
    r.set("textureBoundingBox", rect(kind.texture));
    if (kind.maxHealth) r.set("maxHealth", *kind.maxHealth);
    if (kind.bounding) r.set("boundingBox", boxList(*kind.bounding));
    if (kind.collision) r.set("collisionBox", boxList(*kind.collision));
    // Each record is stored under its id. The last row's id is "", which is the record `get` falls
    // back to.
    table.set(kind.id, r);
  }

  // A closed door fills its column and stops movement with a thin slab in
  // the middle; an open one stands to the side it swung to and stops nothing.
  Value door = table.get("door_wood");
  // An open door's box is the closed one moved 0.375 blocks to the side it swung to. It sits at x
  // -0.875 for direction -1 and at -0.125 for direction 1, still 1 wide and 2 high.
  door.set("boundingBox", Value::array({
                              conditionalEntry({{"isClosed", 1}}, {-0.5, 0, 1, 2}),
                              conditionalEntry({{"isClosed", 0}, {"direction", -1}}, {-0.875, 0, 1, 2}),
                              conditionalEntry({{"isClosed", 0}, {"direction", 1}}, {-0.125, 0, 1, 2}),
                          }));
  // Only a closed door has a collision entry: a slab 0.25 wide from x -0.125 to 0.125. Open doors
  // match no entry, so they block nothing.
  door.set("collisionBox", Value::array({conditionalEntry({{"isClosed", 1}}, {-0.125, 0, 0.25, 2})}));
  // The empty kind takes no space: one entry with an empty list.
  table.get("").set("boundingBox", Value::array({Value::map({{"value", Value::array()}})}));

  // One assignment replaces the previous table, so a rebuild for a new language drops every
  // earlier record.
  objectData = table;
}

ObjectDefinition ObjectInfo::get(std::string_view id) {
  Value record = objectData.get(id);
  // An unknown id takes the "" kind, whose single box entry holds no rectangles, so such an object
  // occupies no space.
  if (!record.isMap()) record = objectData.get("");
  // Before the first build there is no "" record either: an empty one.
  return record.isMap() ? ObjectDefinition(record) : ObjectDefinition();
}
