/*
 * Builds the handle around a block record and answers its boolean test. Both constructors leave
 * record_ a string-keyed map: the default one creates an empty map, and the other throws
 * std::invalid_argument for anything else.
 */
#include "content/BlockDefinition.h"

#include <stdexcept>
#include <utility>

BlockDefinition::BlockDefinition() : record_(orvane::Value::map()) {}

BlockDefinition::BlockDefinition(orvane::Value record) : record_(std::move(record)) {
  if (!record_.isMap()) throw std::invalid_argument("A block definition must be a string-keyed map");
}

bool BlockDefinition::isTrue(std::string_view field) const {
  // A stored false, an absent field and a non-boolean such as 1 or "true" all give false.
  const orvane::Value value = record_.get(field);
  return value.isBool() && value.toBool();
}
