/*
 * Builds region records shaped as the game writes them (item stacks, objects, a dropped item, a
 * mob, timers) and assembles a region file holding them. regionFile files each record under its
 * kind's plural list, and, for every record except timers that carries a lastInChunk map, lists it
 * in that chunk's entities. The gathered chunk map and rx then go to fixture::everyChunk to form
 * worldChunks.
 */
#pragma once

// A region's records as the game writes them, and a region file holding
// them, for the tests of reading regions' records.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "orvane/Value.h"
#include "src/world/WorldFixture.h"

namespace fixture::records {

using orvane::Value;

// An item stack record; data defaults to a null Value.
inline Value stack(const char* type, Value count, Value data = Value()) {
  return Value::map({{"type", type}, {"count", count}, {"data", data}});
}

// Records as the game writes them, standing in region 0's chunk (0, 25).
inline Value chest() {
  return Value::map({{"id", "object1"},
                     {"type", "chest"},
                     {"x", 3},
                     {"y", 200},
                     {"health", 50},
                     {"hitAnimation", 0},
                     {"items", Value::array({stack("dirt", 5), Value(), stack("torch", 3)})},
                     {"lastInChunk", Value::map({{"x", 0}, {"y", 25}})}});
}
inline Value door() {
  return Value::map({{"id", "object1"}, {"type", "door_wood"}, {"x", 3.375}, {"y", 200}, {"health", 50},
                     {"hitAnimation", 0}, {"isClosed", true}, {"direction", -1}, {"doorType", "door_wood_pine"},
                     {"swing", 0}, {"lastInChunk", Value::map({{"x", 0}, {"y", 25}})}});
}
inline Value campfire() {
  // Each of the four slot lists below takes its own clone of this list of three empty air stacks.
  Value empty = Value::array({stack("air", 0), stack("air", 0), stack("air", 0)});
  return Value::map({{"id", "object1"}, {"type", "campfire"}, {"x", 2}, {"y", 200}, {"health", 50},
                     {"hitAnimation", 0}, {"fuel", empty.clone()}, {"currentFuel", empty.clone()},
                     {"input", empty.clone()}, {"output", empty.clone()},
                     {"fuelTimers", Value::array({0, 12.5, 0})}, {"itemTimers", Value::array({0, 0, 3})},
                     {"lastInChunk", Value::map({{"x", 0}, {"y", 25}})}});
}
// A drop has no id field; its key is the one given beside it in regionFile's records.
inline Value drop() {
  return Value::map({{"type", "coal"}, {"count", 3}, {"x", 10.25}, {"y", 201}, {"xSpeed", 0.25},
                     {"ySpeed", -1.5}, {"r1", 0.5}, {"lastInChunk", Value::map({{"x", 1}, {"y", 25}})}});
}
inline Value mob() {
  return Value::map({{"id", "zombie1"}, {"type", "zombie"}, {"x", 7}, {"y", 232}, {"state", "default"},
                     {"collisionMode", "walking"}, {"xSpeed", 0}, {"ySpeed", 0}, {"health", 100},
                     {"maxHealth", 100}, {"air", 100}, {"graphicsType", "zombie"}, {"textureDirection", 1},
                     {"textureSet", 0}, {"textureFrame", 1}, {"leftArrow", false}, {"rightArrow", false},
                     {"upArrow", false}, {"downArrow", false}, {"targeting", "char"},
                     {"lastInChunk", Value::map({{"x", 0}, {"y", 29}})}});
}
inline Value growth() {
  return Value::map({{"type", "cotton"}, {"region", 0}, {"tickTime", 5}, {"x", 13}, {"y", 230}, {"chance", 200},
                     {"blockX", 13}, {"blockY", 230}});
}
// Matches the campfire's place (2, 200) in region 0; callers that move the campfire move its
// timer's x with it.
inline Value fireTimer() {
  return Value::map({{"type", "campfire"}, {"region", 0}, {"tickTime", 0.2}, {"x", 2}, {"y", 200}});
}

// A region file as the game writes it, with the given records, their chunks
// listing them.
inline Value regionFile(const std::vector<std::tuple<const char*, std::string, Value>>& records, std::int32_t rx = 0) {
  // The header marks the region made (generated true, genStage 100), with an empty registry and no
  // biome.
  Value data = Value::map({{"version", 1}, {"registry", Value::array()}, {"generated", true}, {"genStage", 100},
                           {"biome", Value()}, {"startHeight", 201}, {"biomeSpot", 40}});
  Value chunks = Value::map();
  for (const auto& [kind, key, record] : records) {
    // Kind "object" goes under "objects", "timer" under "timers", and so on; a repeated key
    // replaces the earlier record.
    const std::string list = std::string(kind) + "s";
    if (!data.has(list)) data.set(list, Value::map());
    data.get(list).set(key, record);
    // Timers are kept in the timers list but listed in no chunk.
    if (std::string(kind) == "timer") continue;
    const Value last = record.get("lastInChunk");
    // A record without a lastInChunk map is kept in its list and listed in no chunk.
    if (!last.isMap()) continue;
    // For chest(), lastInChunk {x 0, y 25} gives column "0", row "25".
    const std::string cx = last.get("x").toString(), cy = last.get("y").toString();
    if (!chunks.has(cx)) chunks.set(cx, Value::map());
    Value column = chunks.get(cx);
    if (!column.has(cy)) {
      // A chunk first met gets an empty palette list, null cells and lights, and an empty entity
      // map.
      column.set(cy, Value::map({{"r", Value::array()}, {"b", Value()}, {"l", Value()}, {"e", Value::map()}}));
    }
    // The listing's type is the record's kind, such as "object", not the record's own type such as
    // "chest".
    column.get(cy).get("e").set(key, Value::map({{"type", kind}, {"id", key}}));
  }
  data.set("worldChunks", fixture::everyChunk(rx, chunks));
  return data;
}

}  // namespace fixture::records
