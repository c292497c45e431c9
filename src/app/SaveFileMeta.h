#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orvane/Value.h"

// What the world list knows of one saved world, kept in the settings store
// under the world's storage name.
class SaveFileMeta {
 public:
  // From the stored form; a missing or unusable key gives 0 or null.
  explicit SaveFileMeta(const orvane::Value& data);

  // The stored form: a string-keyed map of the eight keys, in field order.
  orvane::Value serialize() const;

  double date = 0;         // last opened (created, for a new world), ms since 1970 UTC
  double dateCreated = 0;  // ms since 1970 UTC
  std::optional<std::string> createdVersion;
  std::optional<std::string> lastOpenedVersion;
  std::optional<std::string> name;  // the storage name: list key and folder name
  std::optional<std::string> visibleName;
  std::optional<std::string> type;  // "survival" or "creative"
  std::int32_t seed = 0;
};
