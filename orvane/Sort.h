#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

namespace orvane {

// Binary insertion into an array that is already sorted. A comparison returns
// a negative number when its first argument belongs first, 0 when equal, a
// positive number otherwise.
class Sort {
 public:
  Sort() = delete;

  // Ascending numbers: x − y, taken in double so unsigned and large values
  // neither wrap nor overflow.
  struct Numeric {
    template <class A, class B>
    double operator()(const A& x, const B& y) const {
      return static_cast<double>(x) - static_cast<double>(y);
    }
  };
  static constexpr Numeric numeric{};

  // With `stable` the item goes after every element equal to it, so items of
  // equal rank keep the order they were inserted in; without it, after
  // whichever equal element the search meets first.
  template <class T, class Compare>
  static void insert(std::vector<T>& array, std::type_identity_t<T> item, Compare compare, bool stable = false) {
    if (array.empty()) {
      array.push_back(std::move(item));
      return;
    }
    std::size_t lo = 0;
    std::size_t hi = array.size() - 1;
    std::size_t mid;
    double c;
    while (true) {
      mid = (lo + hi) / 2;
      c = static_cast<double>(compare(item, array[mid]));
      if (hi <= lo) break;
      if (!stable && c == 0) {
        array.insert(array.begin() + static_cast<std::ptrdiff_t>(mid + 1), std::move(item));
        return;
      }
      if (c >= 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    std::size_t at = c < 0 ? mid : mid + 1;
    array.insert(array.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  }

  template <class T>
  static void insert(std::vector<T>& array, std::type_identity_t<T> item) {
    insert(array, std::move(item), numeric);
  }
};

}  // namespace orvane
