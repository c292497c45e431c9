#pragma once

#include <atomic>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane {

class Value;
template <class K>
class OrderedMap;

using ValueArray = std::vector<Value>;
using ValueMap = OrderedMap<std::string>;
using ValueIntMap = OrderedMap<int32_t>;
using Bytes = std::vector<std::uint8_t>;

namespace detail {
struct HeapObject;
}

// The one dynamic value of the engine and the game: every record that is
// stored or passed around as a record (settings, world and region data, mobs,
// drops, objects, timers, stored items) is a Value.
//
// Scalars (null, bool, int32, double, date) are held inline. Strings are
// immutable and shared. Arrays, maps and byte arrays are containers with
// reference semantics: copying a Value copies a handle, and a change made
// through one handle is seen by every holder, which the world relies on when
// the world, a region and the region's store share one record.
//
// A double whose value is whole and lies in -1..255 is held as an integer
// (negative zero included), so 5.0 and 5 are the same value.
class Value {
 public:
  enum class Type : std::uint8_t { Null, Bool, Int, Double, String, Array, Map, IntMap, Bytes, Date };

  Value() noexcept : type_(Type::Null), i_(0) {}
  Value(std::nullptr_t) noexcept : Value() {}
  Value(bool b) noexcept : type_(Type::Bool), b_(b) {}
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  Value(T n) noexcept {
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
      type_ = Type::Int;
      i_ = static_cast<std::int32_t>(n);
    } else if (inInt32Range(n)) {
      type_ = Type::Int;
      i_ = static_cast<std::int32_t>(n);
    } else {
      type_ = Type::Double;
      d_ = static_cast<double>(n);
    }
  }
  Value(double d) noexcept;
  Value(float f) noexcept : Value(static_cast<double>(f)) {}
  Value(const char* s);
  Value(std::string s);
  Value(std::string_view s);

  static Value array();
  static Value array(ValueArray items);
  static Value array(std::initializer_list<Value> items);
  static Value map();
  static Value map(std::initializer_list<std::pair<std::string, Value>> entries);
  static Value intMap();
  static Value bytes(Bytes data = {});
  static Value date(double millisecondsSince1970) noexcept;
  // A double kept as a double even when whole (the writer would still write
  // small whole values as integers).
  static Value rawDouble(double d) noexcept;

  Value(const Value& other) noexcept;
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other) noexcept;
  Value& operator=(Value&& other) noexcept;
  ~Value();

  Type type() const noexcept { return type_; }
  bool isNull() const noexcept { return type_ == Type::Null; }
  bool isBool() const noexcept { return type_ == Type::Bool; }
  bool isInt() const noexcept { return type_ == Type::Int; }
  bool isDouble() const noexcept { return type_ == Type::Double; }
  bool isNumber() const noexcept { return type_ == Type::Int || type_ == Type::Double; }
  bool isString() const noexcept { return type_ == Type::String; }
  bool isArray() const noexcept { return type_ == Type::Array; }
  bool isMap() const noexcept { return type_ == Type::Map; }
  bool isIntMap() const noexcept { return type_ == Type::IntMap; }
  bool isBytes() const noexcept { return type_ == Type::Bytes; }
  bool isDate() const noexcept { return type_ == Type::Date; }
  bool isContainer() const noexcept { return type_ >= Type::Array && type_ <= Type::Bytes; }

  // Typed reads. A number of the other numeric kind converts; anything else
  // gives the fallback.
  bool toBool(bool fallback = false) const noexcept;
  std::int32_t toInt(std::int32_t fallback = 0) const noexcept;
  double toNumber(double fallback = 0) const noexcept;
  double dateMilliseconds() const noexcept { return type_ == Type::Date ? d_ : 0; }
  // The string, or an empty string for any other kind.
  const std::string& asString() const noexcept;
  // A readable text form of any value (numbers as "%.15g"); used in messages
  // and where a key of another kind must become a string key.
  std::string toString() const;

  // Container access. Calling one on a value of another kind is a programming
  // error and throws std::logic_error.
  ValueArray& asArray() const;
  ValueMap& asMap() const;
  ValueIntMap& asIntMap() const;
  Bytes& asBytes() const;

  // Map conveniences: a missing key, or a value that is not a map, reads null.
  Value get(std::string_view key) const;
  bool has(std::string_view key) const;
  void set(std::string key, Value value) const;
  bool remove(std::string_view key) const;
  // Array conveniences.
  std::size_t size() const noexcept;
  Value at(std::size_t index) const;
  void push(Value value) const;

  // Identity of containers (and equality of scalars and strings).
  bool same(const Value& other) const noexcept;
  // Deep structural equality; integers and doubles compare by value, NaN
  // never equals anything, map order does not matter.
  bool operator==(const Value& other) const;
  // A deep copy: new containers all the way down.
  Value clone() const;

 private:
  template <class T>
  static constexpr bool inInt32Range(T n) noexcept {
    if constexpr (std::is_signed_v<T>) {
      return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
    } else {
      return n <= static_cast<std::make_unsigned_t<std::int32_t>>(std::numeric_limits<std::int32_t>::max());
    }
  }
  void release() noexcept;
  void retain() const noexcept;
  detail::HeapObject* heap() const noexcept { return obj_; }

  Type type_;
  union {
    bool b_;
    std::int32_t i_;
    double d_;
    detail::HeapObject* obj_;
  };
};

// A map that remembers insertion order, which is the order the writer and
// every "walk the map" of the game use. Small maps search linearly; larger
// ones keep a hash index beside the entries.
template <class K>
class OrderedMap {
 public:
  using Entry = std::pair<K, Value>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  iterator begin() noexcept { return entries_.begin(); }
  iterator end() noexcept { return entries_.end(); }
  const_iterator begin() const noexcept { return entries_.begin(); }
  const_iterator end() const noexcept { return entries_.end(); }

  template <class Key>
  Value* find(const Key& key) noexcept {
    std::size_t i = indexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
  }
  template <class Key>
  const Value* find(const Key& key) const noexcept {
    std::size_t i = indexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
  }
  template <class Key>
  bool has(const Key& key) const noexcept {
    return indexOf(key) != npos;
  }
  // Null when absent.
  template <class Key>
  Value get(const Key& key) const;
  // Replaces the value of an existing key in place (keeping its position) or
  // appends a new entry.
  void set(K key, Value value);
  // The value of the key, inserted as null when absent.
  Value& operator[](const K& key);
  template <class Key>
  bool remove(const Key& key);
  // Removes every entry for which gone(key, value) holds, asking each once
  // in order, in one pass: removing entries one by one from a large map
  // moves the rest of it each time. gone may not change the map. Returns how
  // many went.
  template <class Pred>
  std::size_t removeIf(Pred gone);
  void clear() noexcept {
    entries_.clear();
    index_.clear();
    removed_.clear();
  }
  // Keys in order; a snapshot, safe to walk while the map changes.
  std::vector<K> keys() const;

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  static constexpr std::size_t kIndexFrom = 12;

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    std::size_t operator()(const std::string& s) const noexcept { return std::hash<std::string_view>{}(s); }
    std::size_t operator()(std::int32_t n) const noexcept { return std::hash<std::int32_t>{}(n); }
  };
  struct Equal {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const noexcept {
      return a == b;
    }
  };

  template <class Key>
  std::size_t indexOf(const Key& key) const noexcept;
  void rebuildIndex();

  std::vector<Entry> entries_;
  // Each key's place as the index counts it: its place in entries_ when the
  // index was last built, or, for a key added since, its place had nothing
  // been removed. A removal only notes its place in removed_ (in order), so
  // that removing entries one by one from a large map (a heap of drops
  // picked up) does not renumber the rest each time; a key's place in
  // entries_ is its counted place less the removals before it. The index is
  // built anew once the removals noted grow past a quarter of the map.
  std::unordered_map<K, std::uint32_t, Hash, Equal> index_;
  std::vector<std::uint32_t> removed_;
};

namespace detail {

struct HeapObject {
  explicit HeapObject(Value::Type t) : type(t) {}
  std::atomic<std::uint32_t> refs{1};
  Value::Type type;
};
struct StringObject : HeapObject {
  explicit StringObject(std::string s) : HeapObject(Value::Type::String), value(std::move(s)) {}
  const std::string value;
};
struct ArrayObject : HeapObject {
  ArrayObject() : HeapObject(Value::Type::Array) {}
  ValueArray value;
};
struct MapObject : HeapObject {
  MapObject() : HeapObject(Value::Type::Map) {}
  ValueMap value;
};
struct IntMapObject : HeapObject {
  IntMapObject() : HeapObject(Value::Type::IntMap) {}
  ValueIntMap value;
};
struct BytesObject : HeapObject {
  BytesObject() : HeapObject(Value::Type::Bytes) {}
  Bytes value;
};

}  // namespace detail

template <class K>
template <class Key>
std::size_t OrderedMap<K>::indexOf(const Key& key) const noexcept {
  if (!index_.empty()) {
    auto it = index_.find(key);
    if (it == index_.end()) return npos;
    const auto before = std::lower_bound(removed_.begin(), removed_.end(), it->second) - removed_.begin();
    return it->second - static_cast<std::size_t>(before);
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].first == key) return i;
  }
  return npos;
}

template <class K>
template <class Key>
Value OrderedMap<K>::get(const Key& key) const {
  std::size_t i = indexOf(key);
  return i == npos ? Value() : entries_[i].second;
}

template <class K>
void OrderedMap<K>::set(K key, Value value) {
  std::size_t i = indexOf(key);
  if (i != npos) {
    entries_[i].second = std::move(value);
    return;
  }
  if (!index_.empty()) index_.emplace(key, static_cast<std::uint32_t>(entries_.size() + removed_.size()));
  entries_.emplace_back(std::move(key), std::move(value));
  if (index_.empty() && entries_.size() >= kIndexFrom) rebuildIndex();
}

template <class K>
Value& OrderedMap<K>::operator[](const K& key) {
  std::size_t i = indexOf(key);
  if (i != npos) return entries_[i].second;
  set(key, Value());
  return entries_.back().second;
}

template <class K>
template <class Key>
bool OrderedMap<K>::remove(const Key& key) {
  std::size_t i = indexOf(key);
  if (i == npos) return false;
  const bool indexed = !index_.empty();
  if (indexed) {
    auto it = index_.find(entries_[i].first);
    const std::uint32_t counted = it->second;
    index_.erase(it);
    removed_.insert(std::upper_bound(removed_.begin(), removed_.end(), counted), counted);
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  if (!indexed) return true;
  if (entries_.size() < kIndexFrom) {
    index_.clear();
    removed_.clear();
  } else if (removed_.size() > 64 && removed_.size() > entries_.size() / 4) {
    rebuildIndex();
  }
  return true;
}

template <class K>
template <class Pred>
std::size_t OrderedMap<K>::removeIf(Pred gone) {
  // Each entry is asked once, in order, and those kept close up behind.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (gone(std::as_const(entries_[i].first), std::as_const(entries_[i].second))) continue;
    if (kept != i) entries_[kept] = std::move(entries_[i]);
    ++kept;
  }
  const std::size_t count = entries_.size() - kept;
  if (count == 0) return 0;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
  if (entries_.size() < kIndexFrom) {
    index_.clear();
    removed_.clear();
  } else {
    rebuildIndex();
  }
  return count;
}

template <class K>
void OrderedMap<K>::rebuildIndex() {
  index_.clear();
  removed_.clear();
  index_.reserve(entries_.size() * 2);
  for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, static_cast<std::uint32_t>(i));
}

template <class K>
std::vector<K> OrderedMap<K>::keys() const {
  std::vector<K> result;
  result.reserve(entries_.size());
  for (const auto& e : entries_) result.push_back(e.first);
  return result;
}

}  // namespace orvane
