#pragma once

#include <string_view>

#include "content/ObjectDefinition.h"
#include "orvane/Value.h"

// The table of world-object kinds: tall plants, boulders, cobwebs, cotton
// bushes, chests, campfires, doors and beds. Rebuilt whenever a language
// loads, because each record carries its display name.
class ObjectInfo {
 public:
  // Object id to record, in build order.
  static orvane::Value objectData;

  static void initObjectData();
  // The record of the id, or the record stored under "" for an id the table
  // lacks (an object that takes no space).
  static ObjectDefinition get(std::string_view id);
};
