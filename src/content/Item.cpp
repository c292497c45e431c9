/*
 * Implements the stack value: construction, emptying, tool wear and conversion to and from the
 * stored map. `serialize` writes type, count and the data map's entries, or null. Reading goes
 * through `readStored`, which both `deserialize` and `fromObject` use, so both treat a missing
 * type as air, an unreadable count as 0 and non-map data as null. `clone` is a round trip through
 * that stored form, and wear and stack size read the kind's record through BlockInfo.
 */
#include "content/Item.h"

#include <cmath>
#include <utility>

#include "content/BlockInfo.h"

using orvane::Value;

namespace {

// What the stored form's three keys read as; unusable values fall back to the
// defaults of an empty stack.
void readStored(const Value& stored, std::string& type, std::int32_t& count, Value& data) {
  Value t = stored.get("type");
  // A type that is present but not a string, such as a number, is kept as its text form rather
  // than replaced by air.
  type = t.isNull() ? "air" : (t.isString() ? t.asString() : t.toString());
  count = stored.get("count").toInt(0);
  Value d = stored.get("data");
  data = d.isMap() ? d : Value();
}

}  // namespace

Item::Item(std::string type, std::int32_t count, Value data)
    : type(std::move(type)), count(count), data(std::move(data)) {}

void Item::empty() {
  type = "air";
  count = 0;
  data = Value::map();
}

void Item::damage(std::int32_t amount) {
  const BlockDefinition& kind = getBlockInfo();
  if (!kind.isTrue("tool")) return;
  if (!data.isMap()) data = Value::map();
  if (data.get("damage").isNull()) data.set("damage", 0);
  // A tool with no damage entry starts from 0, so its first damage(3) stores 3.
  double wear = data.get("damage").toNumber(0) + amount;
  // Kept an integer while it is one, as the stored form expects.
  if (wear == std::floor(wear) && std::fabs(wear) <= 2147483647.0) {
    data.set("damage", static_cast<std::int32_t>(wear));
  } else {
    data.set("damage", wear);
  }
  // The test runs after the new wear is stored. A tool whose damageValue is 60 holding 58 that
  // takes 2 reaches 60, and the whole stack empties.
  if (wear >= kind.integer("damageValue", 0)) empty();
}

std::int32_t Item::getDamage() const {
  if (!getBlockInfo().isTrue("tool") || !data.isMap()) return 0;
  return data.get("damage").toInt(0);
}

Value Item::serialize() const {
  Value stored = Value::map({{"type", type}, {"count", count}});
  if (!data.isMap()) {
    stored.set("data", Value());
  } else {
    Value copy = Value::map();
    // A new map is built and filled entry by entry for the stored form rather than setting `data`
    // itself.
    for (const auto& [key, value] : data.asMap()) copy.set(key, value);
    stored.set("data", copy);
  }
  return stored;
}

Item Item::deserialize(const Value& stored) {
  Item item;
  readStored(stored, item.type, item.count, item.data);
  return item;
}

Item Item::clone() const { return deserialize(serialize()); }

Item& Item::fromObject(const Value& stored) {
  readStored(stored, type, count, data);
  return *this;
}

const BlockDefinition& Item::getBlockInfo() const { return BlockInfo::get(type); }

std::int32_t Item::stackSize(std::string_view type) {
  const BlockDefinition& kind = BlockInfo::get(type);
  return kind.has("stackSize") ? kind.integer("stackSize", 100) : 100;
}
