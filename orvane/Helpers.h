#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "orvane/Value.h"

namespace orvane {

// The anonymous records that JSON parsing gives and JSON printing takes:
// either nlohmann flavour (ordered_json keeps the text's field order).
template <class J>
concept JsonRecord = std::same_as<J, nlohmann::json> || std::same_as<J, nlohmann::ordered_json>;

// Small engine tools: the millisecond timer, coarse type names, and the
// converters between JSON records and the game's string-keyed maps.
class Helpers {
 public:
  Helpers() = delete;

  // "Array", "String", "int", "Number", "Boolean" or "Object" (anything else,
  // null included). A float counts as "int" when it is whole and within the
  // 32-bit signed range.
  static std::string getQualifiedClassName(const Value& value);
  template <JsonRecord Json>
  static std::string getQualifiedClassName(const Json& value);

  // Milliseconds since the application started; never negative.
  static std::int32_t getTimer();

  // Record to map, nested records becoming maps and arrays converted element
  // by element. Nothing of the input is shared with the result. Input that is
  // not a record (or not an array) gives an empty map (or array): these read
  // text from save files, which may have been edited.
  template <JsonRecord Json>
  static Value mappifyObjectsInMap(const Json& record);
  template <JsonRecord Json>
  static Value mappifyObjectsInArray(const Json& array);

  // Map to record, the reverse. Every value that is neither null, bool,
  // number, string nor array must be a string-keyed map; another container
  // kind throws std::logic_error.
  template <JsonRecord Json = nlohmann::json>
  static Json objectifyObjectsInMap(const Value& map);
  template <JsonRecord Json = nlohmann::json>
  static Json objectifyObjectsInArray(const Value& array);
};

#define ORVANE_HELPERS_JSON_INSTANCES(J)                                        \
  extern template std::string Helpers::getQualifiedClassName<J>(const J&); \
  extern template Value Helpers::mappifyObjectsInMap<J>(const J&);         \
  extern template Value Helpers::mappifyObjectsInArray<J>(const J&);       \
  extern template J Helpers::objectifyObjectsInMap<J>(const Value&);       \
  extern template J Helpers::objectifyObjectsInArray<J>(const Value&);
ORVANE_HELPERS_JSON_INSTANCES(nlohmann::json)
ORVANE_HELPERS_JSON_INSTANCES(nlohmann::ordered_json)
#undef ORVANE_HELPERS_JSON_INSTANCES

}  // namespace orvane
