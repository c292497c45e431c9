#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// The world's small keyed tables (a chunk's lights, update cells and entity
// references; the save queue; the drawn chunks; the loaded regions) keep the
// order their keys were first put in, because the world walks them in that
// order when it gathers lights, saves and unloads. Small tables search
// linearly; larger ones keep a hash index beside the entries.
template <class K, class T>
class WorldKeyedMap {
 public:
  using Entry = std::pair<K, T>;
  // What a lookup takes: a string key is looked up by view.
  using KeyView = std::conditional_t<std::is_same_v<K, std::string>, std::string_view, K>;

  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  auto begin() noexcept { return entries_.begin(); }
  auto end() noexcept { return entries_.end(); }
  auto begin() const noexcept { return entries_.begin(); }
  auto end() const noexcept { return entries_.end(); }

  T* find(KeyView key) noexcept {
    std::size_t i = indexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
  }
  const T* find(KeyView key) const noexcept {
    std::size_t i = indexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
  }
  bool has(KeyView key) const noexcept {
    return indexOf(key) != npos;
  }
  // Replaces the value of a key already present (keeping its place) or
  // appends a new entry.
  T& set(K key, T value) {
    std::size_t i = indexOf(key);
    if (i != npos) {
      entries_[i].second = std::move(value);
      return entries_[i].second;
    }
    if (!index_.empty()) index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
    if (index_.empty() && entries_.size() >= kIndexFrom) rebuildIndex();
    return entries_.back().second;
  }
  bool remove(KeyView key) {
    std::size_t i = indexOf(key);
    if (i == npos) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    if (!index_.empty()) {
      if (entries_.size() < kIndexFrom) {
        index_.clear();
      } else {
        rebuildIndex();
      }
    }
    return true;
  }
  void clear() noexcept {
    entries_.clear();
    index_.clear();
  }
  // Keys in order; a snapshot, safe to walk while the table changes.
  std::vector<K> keys() const {
    std::vector<K> result;
    result.reserve(entries_.size());
    for (const auto& e : entries_) result.push_back(e.first);
    return result;
  }
  // The first entry; the table must not be empty.
  const Entry& front() const { return entries_.front(); }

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
    if (!index_.empty()) {
      auto it = index_.find(key);
      return it == index_.end() ? npos : it->second;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].first == key) return i;
    }
    return npos;
  }
  void rebuildIndex() {
    index_.clear();
    index_.reserve(entries_.size() * 2);
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
  }

  std::vector<Entry> entries_;
  std::unordered_map<K, std::size_t, Hash, Equal> index_;
};
