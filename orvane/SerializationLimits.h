#pragma once

#include <cstddef>

namespace orvane {

// Bounds shared by the writer and the reader of the serialization text. Save
// files can be edited or shared, so the reader must not let a text exhaust the
// stack (nesting) or memory (a null run of a billion elements costs a dozen
// characters). The writer refuses the same trees, so that nothing it writes is
// refused on the way back in.
struct SerializationLimits {
  // Containers (arrays, maps, records) nested inside one another, the outer
  // one counting as the first level.
  static constexpr int kMaxDepth = 512;
  // Elements of all containers of one text together (array elements, null
  // runs included, and map entries). A region file holds some 150 thousand.
  static constexpr std::size_t kMaxElements = std::size_t{1} << 23;
};

}  // namespace orvane
