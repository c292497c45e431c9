#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// The world's keyed tables (a chunk's lights, update cells and entity
// references; the save queue; the drawn chunks; the loaded regions) keep the
// order their keys were first put in, because the world walks them in that
// order when it gathers lights, saves and unloads.
//
// Small tables search linearly; larger ones keep a hash index beside the
// entries. A removed entry leaves a hole that walks skip and that is closed
// once holes make up half the table, so removing is cheap however large the
// table (the save queue drains a thousand chunks at a time).
template <class K, class T>
class WorldKeyedMap {
 public:
  using Entry = std::pair<K, T>;
  // What a lookup takes: a string key is looked up by view.
  using KeyView = std::conditional_t<std::is_same_v<K, std::string>, std::string_view, K>;

  template <bool Const>
  class Iterator {
   public:
    using Map = std::conditional_t<Const, const WorldKeyedMap, WorldKeyedMap>;
    using value_type = Entry;
    using reference = std::conditional_t<Const, const Entry&, Entry&>;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::forward_iterator_tag;

    Iterator(Map* map, std::size_t at) : map_(map), at_(at) { skip(); }
    reference operator*() const { return map_->entries_[at_]; }
    auto* operator->() const { return &map_->entries_[at_]; }
    Iterator& operator++() {
      ++at_;
      skip();
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    void skip() {
      while (at_ < map_->entries_.size() && !map_->alive_[at_]) ++at_;
    }
    Map* map_;
    std::size_t at_;
  };

  WorldKeyedMap() = default;
  WorldKeyedMap(const WorldKeyedMap& other)
      : entries_(other.entries_), alive_(other.alive_), holes_(other.holes_), removals_(other.removals_) {
    if (other.index_) index_ = std::make_unique<Index>(*other.index_);
  }
  WorldKeyedMap& operator=(const WorldKeyedMap& other) {
    if (this != &other) *this = WorldKeyedMap(other);
    return *this;
  }
  WorldKeyedMap(WorldKeyedMap&&) noexcept = default;
  WorldKeyedMap& operator=(WorldKeyedMap&&) noexcept = default;

  std::size_t size() const noexcept { return entries_.size() - holes_; }
  bool empty() const noexcept { return size() == 0; }
  Iterator<false> begin() { return Iterator<false>(this, 0); }
  Iterator<false> end() { return Iterator<false>(this, entries_.size()); }
  Iterator<true> begin() const { return Iterator<true>(this, 0); }
  Iterator<true> end() const { return Iterator<true>(this, entries_.size()); }

  T* find(KeyView key) noexcept {
    std::size_t i = indexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
  }
  const T* find(KeyView key) const noexcept {
    std::size_t i = indexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
  }
  bool has(KeyView key) const noexcept { return indexOf(key) != npos; }
  // Replaces the value of a key already present (keeping its place) or
  // appends a new entry.
  T& set(K key, T value) {
    std::size_t i = indexOf(key);
    if (i != npos) {
      entries_[i].second = std::move(value);
      return entries_[i].second;
    }
    if (index_) index_->emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
    alive_.push_back(1);
    if (!index_ && size() >= kIndexFrom) rebuild();
    return entries_.back().second;
  }
  bool remove(KeyView key) {
    std::size_t i = indexOf(key);
    if (i == npos) return false;
    if (index_) index_->erase(index_->find(key));
    // The value goes now; the slot stays a hole until the table is compacted.
    entries_[i].second = T();
    alive_[i] = 0;
    ++holes_;
    ++removals_;
    if (holes_ * 2 >= entries_.size()) rebuild();
    return true;
  }
  void clear() noexcept {
    entries_.clear();
    alive_.clear();
    index_.reset();
    holes_ = 0;
    ++removals_;
  }
  // How many times anything has left the table: a key seen present stays
  // present while this holds still.
  std::uint64_t removals() const noexcept { return removals_; }
  // Keys in order; a snapshot, safe to walk while the table changes.
  std::vector<K> keys() const {
    std::vector<K> result;
    result.reserve(size());
    for (const auto& e : *this) result.push_back(e.first);
    return result;
  }
  // The first entry; the table must not be empty.
  const Entry& front() const { return *begin(); }

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  static constexpr std::size_t kIndexFrom = 16;

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(KeyView k) const noexcept { return std::hash<KeyView>{}(k); }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(KeyView a, KeyView b) const noexcept { return a == b; }
  };

  std::size_t indexOf(KeyView key) const noexcept {
    if (index_) {
      auto it = index_->find(key);
      return it == index_->end() ? npos : it->second;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (alive_[i] && entries_[i].first == key) return i;
    }
    return npos;
  }
  // Closes the holes and indexes the table when it is large enough.
  void rebuild() {
    if (holes_ > 0) {
      std::size_t to = 0;
      for (std::size_t from = 0; from < entries_.size(); ++from) {
        if (!alive_[from]) continue;
        if (to != from) entries_[to] = std::move(entries_[from]);
        ++to;
      }
      entries_.resize(to);
      alive_.assign(to, 1);
      holes_ = 0;
    }
    index_.reset();
    if (entries_.size() < kIndexFrom) return;
    index_ = std::make_unique<Index>();
    index_->reserve(entries_.size() * 2);
    for (std::size_t i = 0; i < entries_.size(); ++i) index_->emplace(entries_[i].first, i);
  }

  using Index = std::unordered_map<K, std::size_t, Hash, Equal>;

  // Every chunk has two of these, mostly empty: the index lives apart and
  // only once there is one.
  std::vector<Entry> entries_;
  std::vector<std::uint8_t> alive_;
  std::unique_ptr<Index> index_;
  std::uint32_t holes_ = 0;
  std::uint64_t removals_ = 0;
};
