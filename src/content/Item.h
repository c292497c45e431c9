#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvane/Value.h"

class BlockDefinition;

// A stack of one kind of block or item: in a slot, a chest, the creative
// inventory, a recipe's output or a dropped entity. Files keep it as the map
// {"type", "count", "data"}.
class Item {
 public:
  std::string type = "air";
  std::int32_t count = 0;
  // A string-keyed map, or null when the stack carries no extra state.
  orvane::Value data;

  Item() = default;
  explicit Item(std::string type, std::int32_t count = 0, orvane::Value data = {});

  // Makes this the empty stack; its data becomes a new empty map, not null.
  void empty();
  // Wears a tool by the amount; a tool worn to its kind's `damageValue` is
  // used up and the whole stack empties. Other kinds never wear.
  void damage(std::int32_t amount);
  std::int32_t getDamage() const;

  orvane::Value serialize() const;
  static Item deserialize(const orvane::Value& stored);
  Item clone() const;
  Item& fromObject(const orvane::Value& stored);
  const BlockDefinition& getBlockInfo() const;
  // How many of a kind one stack holds: the kind's `stackSize`, 100 for a
  // kind without one (or an id the game does not know).
  static std::int32_t stackSize(std::string_view type);
};
