/*
 * Names values by coarse type, reads the platform clock, and converts between nlohmann JSON values
 * and the engine's Value trees. The four converters recurse through fromJson and toJson, which
 * dispatch on each element's kind back into them, so nested records and arrays are rebuilt at
 * every depth. The templates are defined only here and are instantiated at the end for
 * nlohmann::json and nlohmann::ordered_json.
 */
#include "orvane/Helpers.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "orvane/platform/Clock.h"

namespace orvane {
namespace {

// True only for finite whole numbers from −2147483648 to 2147483647: 3.0 passes, while 3.5,
// 2147483648.0 and NaN do not.
bool wholeInInt32(double d) {
  return std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<std::int32_t>::min() &&
         d <= std::numeric_limits<std::int32_t>::max();
}

// Declared here because the Helpers converters defined below call them before their definitions.
template <class Json>
Value fromJson(const Json& value);

template <class Json>
void toJson(const Value& value, Json& out);

}  // namespace

std::string Helpers::getQualifiedClassName(const Value& value) {
  switch (value.type()) {
    case Value::Type::Array:
      return "Array";
    case Value::Type::String:
      return "String";
    case Value::Type::Int:
      return "int";
    case Value::Type::Double:
      // A Double holding 5.0 is named "int", one holding 5.5 "Number".
      return wholeInInt32(value.toNumber()) ? "int" : "Number";
    case Value::Type::Bool:
      return "Boolean";
    default:
      return "Object";
  }
}

template <JsonRecord Json>
std::string Helpers::getQualifiedClassName(const Json& value) {
  if (value.is_array()) return "Array";
  if (value.is_string()) return "String";
  if (value.is_number_integer()) {
    // Integers wider than 32 bits are floats to the game.
    if (value.is_number_unsigned()) {
      // Unsigned values are compared as uint64 so none wraps negative: 3000000000 gives "Number".
      return value.template get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                 ? "int"
                 : "Number";
    }
    auto n = value.template get<std::int64_t>();
    return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max() ? "int"
                                                                                                          : "Number";
  }
  if (value.is_number_float()) return wholeInInt32(value.template get<double>()) ? "int" : "Number";
  if (value.is_boolean()) return "Boolean";
  return "Object";
}

std::int32_t Helpers::getTimer() {
  std::int32_t t = platform::Clock::milliseconds();
  // A zero or negative clock reading gives 0.
  if (t <= 0) return 0;
  return static_cast<std::int32_t>(std::floor(static_cast<double>(t) / 1000 * 1000));
}

template <JsonRecord Json>
Value Helpers::mappifyObjectsInMap(const Json& record) {
  Value map = Value::map();
  // Anything but a JSON object gives an empty map; the array converter below does the same for
  // non-arrays.
  if (!record.is_object()) return map;
  ValueMap& entries = map.asMap();
  for (auto it = record.begin(); it != record.end(); ++it) entries.set(it.key(), fromJson(it.value()));
  return map;
}

template <JsonRecord Json>
Value Helpers::mappifyObjectsInArray(const Json& array) {
  Value result = Value::array();
  if (!array.is_array()) return result;
  ValueArray& items = result.asArray();
  items.reserve(array.size());
  for (const auto& element : array) items.push_back(fromJson(element));
  return result;
}

template <JsonRecord Json>
Json Helpers::objectifyObjectsInMap(const Value& map) {
  Json record = Json::object();
  // Indexing creates a null member under the key, which toJson then overwrites in place.
  for (const auto& [key, value] : map.asMap()) toJson(value, record[key]);
  return record;
}

template <JsonRecord Json>
Json Helpers::objectifyObjectsInArray(const Value& array) {
  Json result = Json::array();
  // emplace_back appends a null element for toJson to fill.
  for (const Value& element : array.asArray()) toJson(element, result.emplace_back());
  return result;
}

namespace {

template <class Json>
Value fromJson(const Json& value) {
  // JSON null and any kind not listed give a default-constructed Value.
  switch (value.type()) {
    case Json::value_t::object:
      return Helpers::mappifyObjectsInMap(value);
    case Json::value_t::array:
      return Helpers::mappifyObjectsInArray(value);
    case Json::value_t::string:
      return Value(value.template get_ref<const std::string&>());
    case Json::value_t::boolean:
      return Value(value.template get<bool>());
    case Json::value_t::number_integer:
      return Value(value.template get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return Value(value.template get<std::uint64_t>());
    case Json::value_t::number_float:
      return Value(value.template get<double>());
    default:
      return Value();
  }
}

template <class Json>
void toJson(const Value& value, Json& out) {
  switch (value.type()) {
    case Value::Type::Null:
      out = nullptr;
      break;
    case Value::Type::Bool:
      out = value.toBool();
      break;
    case Value::Type::Int:
      out = value.toInt();
      break;
    case Value::Type::Double:
      out = value.toNumber();
      break;
    case Value::Type::String:
      out = value.asString();
      break;
    case Value::Type::Array:
      // The JSON flavour is passed explicitly: it cannot be deduced from a Value, and the default
      // would build nested nlohmann::json even under an ordered_json parent.
      out = Helpers::objectifyObjectsInArray<Json>(value);
      break;
    default:
      // Every other kind is an "Object" and has to be a string-keyed map.
      out = Helpers::objectifyObjectsInMap<Json>(value);
      break;
  }
}

}  // namespace

// Explicit instantiations matching the extern declarations in Helpers.h; other translation units
// link against these two flavours.
#define ORVANE_HELPERS_JSON_INSTANCES(J)                                 \
  template std::string Helpers::getQualifiedClassName<J>(const J&); \
  template Value Helpers::mappifyObjectsInMap<J>(const J&);         \
  template Value Helpers::mappifyObjectsInArray<J>(const J&);       \
  template J Helpers::objectifyObjectsInMap<J>(const Value&);       \
  template J Helpers::objectifyObjectsInArray<J>(const Value&);
ORVANE_HELPERS_JSON_INSTANCES(nlohmann::json)
ORVANE_HELPERS_JSON_INSTANCES(nlohmann::ordered_json)
#undef ORVANE_HELPERS_JSON_INSTANCES

}  // namespace orvane
