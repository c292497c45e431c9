#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "orvane/Value.h"

class SaveReader;

// What the world list knows of one saved world, kept in the settings store
// under the world's storage name.
class SaveFileMeta {
 public:
  // From the stored form as the game writes it; a missing or unusable key
  // gives 0 or null.
  explicit SaveFileMeta(const orvane::Value& data);

  // The entry of the settings file under name, read as the game could have
  // written it: each value that could not have been written is put right in
  // the record itself and warned through reader (dates any real number within
  // kLatestDate either side of 1970, else 0; the seed a 32-bit whole number,
  // a fraction cut to its whole part, else 0; a whole number written as text
  // is that number; the name the entry's own, the shown name text, else the
  // entry's name; the mode "survival" or "creative", else "survival"; the
  // versions text, else "", an unknown version). A sound value stays as
  // stored. The settings file is outside input: a shared or edited list may
  // hold anything.
  static std::shared_ptr<SaveFileMeta> read(SaveReader& reader, const std::string& name,
                                            const orvane::Value& record);
  // A date's bound, either side of 1970: about 275,000 years, the span a
  // calendar date is reckoned for.
  static constexpr double kLatestDate = 8.64e15;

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
