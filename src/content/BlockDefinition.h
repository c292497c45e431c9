#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvane/Value.h"

// The record of one block or item kind. It holds only the fields its kind
// sets: an absent field is not false or 0, and each reader picks its own
// default. Some kinds set a boolean to false on purpose (ladder_wood's
// `solid`), which presence tests see and equality-with-true tests do not.
//
// The record is a string-keyed map shared by every holder; this class is a
// handle with the two kinds of test readers make.
class BlockDefinition {
 public:
  // A new record with no fields.
  BlockDefinition();
  // A handle to an existing record (a string-keyed map).
  explicit BlockDefinition(orvane::Value record);

  // The field is set, whatever its value (false and 0 count as set).
  bool has(std::string_view field) const { return record_.has(field); }
  // The field holds the boolean true.
  bool isTrue(std::string_view field) const;
  // The field's value; null when absent.
  orvane::Value get(std::string_view field) const { return record_.get(field); }
  double number(std::string_view field, double fallback = 0) const { return get(field).toNumber(fallback); }
  std::int32_t integer(std::string_view field, std::int32_t fallback = 0) const { return get(field).toInt(fallback); }
  // The display name; empty on a record without one.
  std::string name() const { return get("name").asString(); }

  const orvane::Value& record() const { return record_; }
  // Both handles name the same record object.
  bool same(const BlockDefinition& other) const { return record_.same(other.record_); }

 private:
  orvane::Value record_;
};
