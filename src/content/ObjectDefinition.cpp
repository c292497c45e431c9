/*
 * Reads the fields of an object kind's record: its reference offset, its texture rectangle, and
 * its box lists filtered by a placed object's data. `boxes` walks a list's entries and keeps those
 * that `conditionsMet` accepts. It turns each rectangle map into an engine Rectangle through
 * `rectangle`. Conditions compare through `sameNumberOrValue`, so a door storing isClosed as true
 * meets a condition of 1.
 */
#include "content/ObjectDefinition.h"

#include <stdexcept>
#include <utility>

using orvane::Value;

namespace {

// Objects store their flags as booleans (a door's "isClosed" is true or false)
// while the conditions name them 1 and 0, so a boolean compares as a number.
bool sameNumberOrValue(const Value& a, const Value& b) {
  bool aNumeric = a.isNumber() || a.isBool();
  bool bNumeric = b.isNumber() || b.isBool();
  // For example, true against 1 compares 1 == 1 and matches, and false against 0 matches too.
  if (aNumeric && bNumeric) return a.toNumber() == b.toNumber();
  return a == b;
}

}  // namespace

ObjectDefinition::ObjectDefinition() : record_(Value::map()) {}

ObjectDefinition::ObjectDefinition(Value record) : record_(std::move(record)) {
  // Only a map is accepted, so every later field lookup works on a map.
  if (!record_.isMap()) throw std::invalid_argument("An object definition must be a string-keyed map");
}

bool ObjectDefinition::conditionsMet(const Value& entry, const Value& objectData) {
  Value conditions = entry.get("conditions");
  if (!conditions.isMap()) return true;
  for (const auto& [key, wanted] : conditions.asMap()) {
    // This test sits inside the loop, so data that is not a map fails only an entry that names at
    // least one condition. An empty conditions map still applies.
    if (!objectData.isMap()) return false;
    const Value* actual = objectData.asMap().find(key);
    // A named key absent from the data fails the entry. Data keys the conditions do not name are
    // ignored.
    if (!actual || !sameNumberOrValue(*actual, wanted)) return false;
  }
  return true;
}

orvane::Point ObjectDefinition::offsetFromOrigin() const {
  Value point = get("offsetFromOrigin");
  return orvane::Point(point.get("x").toNumber(), point.get("y").toNumber());
}

orvane::Rectangle ObjectDefinition::rectangle(const Value& record) {
  return orvane::Rectangle(record.get("x").toNumber(), record.get("y").toNumber(), record.get("width").toNumber(),
                           record.get("height").toNumber());
}

std::vector<orvane::Rectangle> ObjectDefinition::boxes(std::string_view list, const Value& objectData) const {
  std::vector<orvane::Rectangle> result;
  Value entries = record_.get(list);
  if (!entries.isArray()) return result;
  for (const Value& entry : entries.asArray()) {
    // Each entry is judged on its own, so every entry that applies adds its rectangles, in list
    // order.
    if (!conditionsMet(entry, objectData)) continue;
    Value rectangles = entry.get("value");
    // An entry without a rectangle list is skipped; the rest of the list still counts.
    if (!rectangles.isArray()) continue;
    for (const Value& r : rectangles.asArray()) result.push_back(rectangle(r));
  }
  return result;
}
