#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::pieces {

// A small string-keyed table that keeps insertion order: the drawing code
// walks a program's uniforms, attributes and samplers in the order they were
// declared. Tables hold a handful of entries, so lookups are a linear scan,
// which beats hashing at that size. A pointer to a value stays valid only
// until the next insertion.
template <class T>
class OrderedTable {
 public:
  using Entry = std::pair<std::string, T>;

  T* find(std::string_view name) {
    for (Entry& entry : entries_) {
      if (entry.first == name) return &entry.second;
    }
    return nullptr;
  }
  const T* find(std::string_view name) const { return const_cast<OrderedTable*>(this)->find(name); }
  bool has(std::string_view name) const { return find(name) != nullptr; }

  // Replaces the value in place when the name is there, else appends it.
  T& set(std::string_view name, T value) {
    if (T* existing = find(name)) {
      *existing = std::move(value);
      return *existing;
    }
    entries_.emplace_back(std::string(name), std::move(value));
    return entries_.back().second;
  }
  // The value under the name, appended default-made when missing.
  T& operator[](std::string_view name) {
    if (T* existing = find(name)) return *existing;
    entries_.emplace_back(std::string(name), T{});
    return entries_.back().second;
  }
  bool remove(std::string_view name) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == name) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void clear() { entries_.clear(); }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace orvane::pieces
