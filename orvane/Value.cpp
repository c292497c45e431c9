/*
 * Implements the engine's dynamic value. Bools, integers, doubles and dates sit in a union beside
 * a type tag. Strings, arrays, maps and byte arrays live in heap objects that carry an atomic
 * reference count. Copies share an object and raise its count, and the holder that drops the count
 * to zero deletes the object through its type tag. Lenient typed reads, throwing container
 * accessors, text forms, identity, deep equality and deep copying all build on that.
 */
#include "orvane/Value.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace orvane {

using detail::ArrayObject;
using detail::BytesObject;
using detail::HeapObject;
using detail::IntMapObject;
using detail::MapObject;
using detail::StringObject;

namespace {

// These are the kinds whose union member is obj_. Date is not among them, so a date is held inline
// in d_ and is copied without any count.
bool isHeapType(Value::Type t) {
  return t == Value::Type::String || t == Value::Type::Array || t == Value::Type::Map || t == Value::Type::IntMap ||
         t == Value::Type::Bytes;
}

// HeapObject has no virtual destructor, so the object is cast to its real kind, taken from its
// stored tag, before it is deleted.
void destroy(HeapObject* obj) {
  switch (obj->type) {
    case Value::Type::String: delete static_cast<StringObject*>(obj); break;
    case Value::Type::Array: delete static_cast<ArrayObject*>(obj); break;
    case Value::Type::Map: delete static_cast<MapObject*>(obj); break;
    case Value::Type::IntMap: delete static_cast<IntMapObject*>(obj); break;
    case Value::Type::Bytes: delete static_cast<BytesObject*>(obj); break;
    default: break;
  }
}

// Equal maps hold equal values under the same keys, whatever their order.
template <class Map>
bool sameEntries(const Map& a, const Map& b) {
  // Keys are unique within each map, so equal sizes plus every key of a being found in b means
  // both maps hold the same keys.
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : a) {
    const Value* found = b.find(key);
    if (!found || !(value == *found)) return false;
  }
  return true;
}

[[noreturn]] void wrongKind(const char* wanted) {
  throw std::logic_error(std::string("Value is not ") + wanted);
}

// %.15g keeps up to 15 significant digits and drops trailing zeros: 0.1 gives "0.1", 2.5 gives
// "2.5" and 1e20 gives "1e+20".
std::string formatNumber(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", d);
  return buffer;
}

}  // namespace

Value::Value(double d) noexcept {
  // Whole values in -1..255 are integers: the engine holds, tests and writes
  // them as such (negative zero becomes 0).
  if (d >= -1 && d <= 255 && d == std::floor(d)) {
    // NaN fails every comparison and so stays a Double. 255.0 and -1.0 become Int, while 256.0,
    // -2.0 and 2.5 stay Double.
    type_ = Type::Int;
    i_ = static_cast<std::int32_t>(d);
  } else {
    type_ = Type::Double;
    d_ = d;
  }
}

Value::Value(const char* s) : type_(Type::String), obj_(new StringObject(s ? s : "")) {}
Value::Value(std::string s) : type_(Type::String), obj_(new StringObject(std::move(s))) {}
Value::Value(std::string_view s) : type_(Type::String), obj_(new StringObject(std::string(s))) {}

// Each factory starts from a Null Value and then sets the tag and the object. The object's count
// starts at 1 and belongs to the returned Value.
Value Value::array() {
  Value v;
  v.type_ = Type::Array;
  v.obj_ = new ArrayObject();
  return v;
}

Value Value::array(ValueArray items) {
  Value v = array();
  static_cast<ArrayObject*>(v.obj_)->value = std::move(items);
  return v;
}

Value Value::array(std::initializer_list<Value> items) { return array(ValueArray(items)); }

Value Value::map() {
  Value v;
  v.type_ = Type::Map;
  v.obj_ = new MapObject();
  return v;
}

// Entries are set in order, so a repeated key keeps its first place and takes the later value.
Value Value::map(std::initializer_list<std::pair<std::string, Value>> entries) {
  Value v = map();
  for (const auto& [key, value] : entries) v.asMap().set(key, value);
  return v;
}

Value Value::intMap() {
  Value v;
  v.type_ = Type::IntMap;
  v.obj_ = new IntMapObject();
  return v;
}

Value Value::bytes(Bytes data) {
  Value v;
  v.type_ = Type::Bytes;
  auto* obj = new BytesObject();
  obj->value = std::move(data);
  v.obj_ = obj;
  return v;
}

Value Value::date(double milliseconds) noexcept {
  Value v;
  v.type_ = Type::Date;
  v.d_ = milliseconds;
  return v;
}

// This and date skip the folding done by Value(double). rawDouble(5.0) stays a Double, which ==
// still finds equal to 5 while same does not.
Value Value::rawDouble(double d) noexcept {
  Value v;
  v.type_ = Type::Double;
  v.d_ = d;
  return v;
}

// A heap kind shares the other's object and adds a reference. Scalars are already copied along
// with the union.
Value::Value(const Value& other) noexcept : type_(other.type_), d_(other.d_) {
  if (isHeapType(type_)) {
    obj_ = other.obj_;
    retain();
  }
}

// The handle moves without touching the count. The source becomes Null so that its destructor
// releases nothing.
Value::Value(Value&& other) noexcept : type_(other.type_), d_(other.d_) {
  if (isHeapType(type_)) obj_ = other.obj_;
  other.type_ = Type::Null;
}

Value& Value::operator=(const Value& other) noexcept {
  if (this != &other) {
    // Retaining before releasing keeps an object alive when both handles hold it. If it were
    // released first, its count could reach zero and the object be deleted before it is taken.
    if (isHeapType(other.type_)) other.retain();
    release();
    type_ = other.type_;
    if (isHeapType(type_)) {
      obj_ = other.obj_;
    } else {
      d_ = other.d_;
    }
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    release();
    type_ = other.type_;
    if (isHeapType(type_)) {
      obj_ = other.obj_;
    } else {
      d_ = other.d_;
    }
    other.type_ = Type::Null;
  }
  return *this;
}

Value::~Value() { release(); }

void Value::retain() const noexcept { obj_->refs.fetch_add(1, std::memory_order_relaxed); }

void Value::release() noexcept {
  if (isHeapType(type_)) {
    // Only the holder whose decrement saw 1 deletes, and the acq_rel order makes the other
    // holders' writes visible to it. Setting Null makes a second release of this handle do
    // nothing.
    if (obj_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy(obj_);
    type_ = Type::Null;
  }
}

// NaN counts as false. Strings, dates, containers and null give the fallback, so even a non-empty
// string is not true.
bool Value::toBool(bool fallback) const noexcept {
  switch (type_) {
    case Type::Bool: return b_;
    case Type::Int: return i_ != 0;
    case Type::Double: return d_ != 0 && !std::isnan(d_);
    default: return fallback;
  }
}

std::int32_t Value::toInt(std::int32_t fallback) const noexcept {
  switch (type_) {
    case Type::Int: return i_;
    case Type::Double: {
      // Truncate toward zero like an integer cast, saturating instead of
      // invoking undefined behaviour on values that do not fit.
      if (std::isnan(d_)) return 0;
      // For example, 3.9 gives 3, -3.9 gives -3 and 3e10 gives the int32 maximum.
      if (d_ >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
      if (d_ <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
      return static_cast<std::int32_t>(d_);
    }
    case Type::Bool: return b_ ? 1 : 0;
    default: return fallback;
  }
}

double Value::toNumber(double fallback) const noexcept {
  switch (type_) {
    case Type::Int: return i_;
    case Type::Double: return d_;
    case Type::Bool: return b_ ? 1 : 0;
    default: return fallback;
  }
}

const std::string& Value::asString() const noexcept {
  // The static empty string lets every kind return a reference that outlives the call.
  static const std::string empty;
  return type_ == Type::String ? static_cast<StringObject*>(obj_)->value : empty;
}

// Strings come out unquoted and dates as their millisecond count. An array of 1, "x" and null
// gives "[1,x,null]", and a map of a to 2 gives "{a => 2}".
std::string Value::toString() const {
  switch (type_) {
    case Type::Null: return "null";
    case Type::Bool: return b_ ? "true" : "false";
    case Type::Int: return std::to_string(i_);
    case Type::Double: return formatNumber(d_);
    case Type::String: return asString();
    case Type::Date: return formatNumber(d_);
    case Type::Array: {
      std::string s = "[";
      const auto& items = asArray();
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) s += ",";
        s += items[i].toString();
      }
      return s + "]";
    }
    case Type::Map: {
      std::string s = "{";
      bool first = true;
      for (const auto& [k, v] : asMap()) {
        if (!first) s += ", ";
        first = false;
        s += k + " => " + v.toString();
      }
      return s + "}";
    }
    case Type::IntMap: {
      std::string s = "{";
      bool first = true;
      for (const auto& [k, v] : asIntMap()) {
        if (!first) s += ", ";
        first = false;
        s += std::to_string(k) + " => " + v.toString();
      }
      return s + "}";
    }
    case Type::Bytes: return "[bytes " + std::to_string(asBytes().size()) + "]";
  }
  return "";
}

ValueArray& Value::asArray() const {
  if (type_ != Type::Array) wrongKind("an array");
  return static_cast<ArrayObject*>(obj_)->value;
}

ValueMap& Value::asMap() const {
  if (type_ != Type::Map) wrongKind("a map");
  return static_cast<MapObject*>(obj_)->value;
}

ValueIntMap& Value::asIntMap() const {
  if (type_ != Type::IntMap) wrongKind("an integer-keyed map");
  return static_cast<IntMapObject*>(obj_)->value;
}

Bytes& Value::asBytes() const {
  if (type_ != Type::Bytes) wrongKind("a byte array");
  return static_cast<BytesObject*>(obj_)->value;
}

// Reads are lenient, but set goes through asMap and so throws std::logic_error on a non-map, as
// push does on a non-array.
Value Value::get(std::string_view key) const {
  if (type_ != Type::Map) return Value();
  return asMap().get(key);
}

bool Value::has(std::string_view key) const { return type_ == Type::Map && asMap().has(key); }

void Value::set(std::string key, Value value) const { asMap().set(std::move(key), std::move(value)); }

bool Value::remove(std::string_view key) const { return type_ == Type::Map && asMap().remove(key); }

std::size_t Value::size() const noexcept {
  switch (type_) {
    case Type::Array: return static_cast<ArrayObject*>(obj_)->value.size();
    case Type::Map: return static_cast<MapObject*>(obj_)->value.size();
    case Type::IntMap: return static_cast<IntMapObject*>(obj_)->value.size();
    case Type::Bytes: return static_cast<BytesObject*>(obj_)->value.size();
    // A string's size counts bytes, not code points.
    case Type::String: return static_cast<StringObject*>(obj_)->value.size();
    default: return 0;
  }
}

Value Value::at(std::size_t index) const {
  if (type_ != Type::Array) return Value();
  const auto& items = asArray();
  return index < items.size() ? items[index] : Value();
}

void Value::push(Value value) const { asArray().push_back(std::move(value)); }

// Unlike ==, the kinds must match. Value(300) is an Int and Value(300.0) a Double, so same is
// false while == is true. Containers are the same only when they share one object.
bool Value::same(const Value& other) const noexcept {
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::Null: return true;
    case Type::Bool: return b_ == other.b_;
    case Type::Int: return i_ == other.i_;
    case Type::Double:
    case Type::Date: return d_ == other.d_;
    case Type::String: return obj_ == other.obj_ || asString() == other.asString();
    default: return obj_ == other.obj_;
  }
}

bool Value::operator==(const Value& other) const {
  // Numbers of either kind compare as doubles before the kind check. NaN never equals itself, and
  // a date never equals a number.
  if (isNumber() && other.isNumber()) return toNumber() == other.toNumber();
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::Null: return true;
    case Type::Bool: return b_ == other.b_;
    case Type::Date: return d_ == other.d_;
    case Type::String: return asString() == other.asString();
    case Type::Bytes: return asBytes() == other.asBytes();
    case Type::Array: {
      if (obj_ == other.obj_) return true;
      const auto& a = asArray();
      const auto& b = other.asArray();
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i])) return false;
      }
      return true;
    }
    case Type::Map: return obj_ == other.obj_ || sameEntries(asMap(), other.asMap());
    case Type::IntMap: return obj_ == other.obj_ || sameEntries(asIntMap(), other.asIntMap());
    default: return false;
  }
}

// Strings are immutable, so the default case shares them along with the scalars. Maps are refilled
// in walk order, so each copy keeps its key order.
Value Value::clone() const {
  switch (type_) {
    case Type::Array: {
      Value copy = array();
      auto& items = copy.asArray();
      items.reserve(size());
      for (const auto& item : asArray()) items.push_back(item.clone());
      return copy;
    }
    case Type::Map: {
      Value copy = map();
      for (const auto& [key, value] : asMap()) copy.asMap().set(key, value.clone());
      return copy;
    }
    case Type::IntMap: {
      Value copy = intMap();
      for (const auto& [key, value] : asIntMap()) copy.asIntMap().set(key, value.clone());
      return copy;
    }
    case Type::Bytes: return bytes(asBytes());
    default: return *this;
  }
}

}  // namespace orvane
