#pragma once

#include <string>
#include <utility>
#include <vector>

#include "orvane/Value.h"

// The rows of the block kind table: every kind with exactly the fields it
// sets. `build` makes new records, in the order in which the table stores
// them (air last), with each display name taken from the current language.
class BlockKinds {
 public:
  using Row = std::pair<std::string, orvane::Value>;

  static std::vector<Row> build();
  // The language key of each kind's display name, in build order.
  static std::vector<std::pair<std::string, std::string>> nameKeys();
};
