#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <vector>

#include "orvane/Matrix4.h"
#include "orvane/Point.h"
#include "orvane/Rectangle.h"

namespace orvane {

// Scalar helpers, point-in-polygon tests and array helpers. The array helpers
// change the array they are given and return it, unless they say otherwise.
class Mathz {
 public:
  Mathz() = delete;

  static constexpr std::int32_t MAX_INT = 2147483647;

  // 1 for x ≥ 0 (−0 included), else −1 (not-a-number included).
  static double sign(double x) { return x >= 0 ? 1 : -1; }
  // When min > max the result is min.
  static double clamp(double min, double max, double value);
  // The remainder of truncated division, made non-negative by adding b once:
  // (−1, 3) is 2, but (−1, −3) is −4. b = 0 gives not-a-number.
  static double modulus(double a, double b);
  // The length of a difference.
  static double distance(double dx, double dy);
  // 6t⁵ − 15t⁴ + 10t³ with t limited to 0..1.
  static double interpolateSmootherstep(double t);

  // True when p lies on the same side of all three edges. A point on an edge
  // counts in the strict test only when the interior gives negative cross
  // products, in the inclusive test only when it gives positive ones, so the
  // winding decides. A not-a-number coordinate is never inside.
  static bool pointInTriangle(const Point& p, const Point& a, const Point& b, const Point& c, bool inclusive = false);
  // Corners in order around the quad; split along the diagonal b–d.
  static bool pointInQuad(const Point& p, const Point& a, const Point& b, const Point& c, const Point& d);
  static bool pointInTransformedRectangle(const Point& point, const Rectangle& rectangle, const Matrix4& matrix);

  // Appends every element of `items`; `items` may be `target` itself.
  template <class T, class Items>
  static std::vector<T>& pushAll(std::vector<T>& target, const Items& items) {
    std::size_t n = std::size(items);
    for (std::size_t i = 0; i < n; ++i) target.push_back(items[i]);
    return target;
  }

  // Inserts the items, in order, starting at `index` (clamped into the array).
  template <class T, class Items>
  static std::vector<T>& insertAll(std::vector<T>& target, std::int32_t index, const Items& items) {
    if (aliases(target, items)) return insertAll(target, index, std::vector<T>(items));
    std::size_t at = clampIndex(index, target.size());
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(at), std::begin(items), std::end(items));
    return target;
  }

  // Replaces `count` elements from `index` with the items. When the counts
  // match the items are written over in place, extending the array past its
  // end if needed; otherwise the range is removed and the items inserted.
  template <class T, class Items>
  static std::vector<T>& spliceInsert(std::vector<T>& target, std::int32_t index, std::int32_t count,
                                      const Items& items) {
    if (aliases(target, items)) return spliceInsert(target, index, count, std::vector<T>(items));
    std::size_t n = std::size(items);
    std::size_t at = index < 0 ? 0 : static_cast<std::size_t>(index);
    if (count >= 0 && static_cast<std::size_t>(count) == n) {
      if (n > 0 && at + n > target.size()) target.resize(at + n);
      std::copy(std::begin(items), std::end(items), target.begin() + static_cast<std::ptrdiff_t>(at));
      return target;
    }
    at = std::min(at, target.size());
    std::size_t removed = count < 0 ? 0 : std::min(static_cast<std::size_t>(count), target.size() - at);
    target.erase(target.begin() + static_cast<std::ptrdiff_t>(at),
                 target.begin() + static_cast<std::ptrdiff_t>(at + removed));
    return insertAll(target, static_cast<std::int32_t>(at), items);
  }

  // In place: the array holds its elements `times` times over (1 leaves it
  // as it is, 0 or less empties it).
  template <class T>
  static std::vector<T>& repeatArray(std::vector<T>& array, std::int32_t times = 1) {
    if (times <= 0) {
      array.clear();
      return array;
    }
    std::size_t n = array.size();
    array.reserve(n * static_cast<std::size_t>(times));
    for (std::size_t i = 0; i < (static_cast<std::size_t>(times) - 1) * n; ++i) array.push_back(array[i % n]);
    return array;
  }

  // The same repetition as a new array; the given one is left alone.
  template <class T>
  static std::vector<T> repeatArrayCopy(const std::vector<T>& array, std::int32_t times = 1) {
    std::vector<T> result;
    if (times <= 0 || array.empty()) return result;
    std::size_t n = array.size();
    result.reserve(n * static_cast<std::size_t>(times));
    for (std::size_t i = 0; i < static_cast<std::size_t>(times) * n; ++i) result.push_back(array[i % n]);
    return result;
  }

 private:
  template <class T, class Items>
  static bool aliases(const std::vector<T>& target, const Items& items) {
    if constexpr (std::is_same_v<Items, std::vector<T>>) {
      return &target == &items;
    } else {
      return false;
    }
  }
  static std::size_t clampIndex(std::int32_t index, std::size_t size) {
    if (index < 0) return 0;
    return std::min(static_cast<std::size_t>(index), size);
  }
};

}  // namespace orvane
