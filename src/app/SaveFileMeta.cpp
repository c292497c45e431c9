#include "app/SaveFileMeta.h"

#include <cmath>
#include <cstdint>

#include "world/SaveReader.h"

namespace {

// Dates order the world list; a stored value that is not a finite number
// counts as 0 so that the ordering stays well defined.
double dateOf(const orvane::Value& value) {
  double date = value.toNumber(0);
  return std::isfinite(date) ? date : 0;
}

std::optional<std::string> textOf(const orvane::Value& value) {
  if (value.isNull()) return std::nullopt;
  return value.toString();
}

orvane::Value valueOf(const std::optional<std::string>& text) {
  return text ? orvane::Value(*text) : orvane::Value();
}

}  // namespace

SaveFileMeta::SaveFileMeta(const orvane::Value& data)
    : date(dateOf(data.get("date"))),
      dateCreated(dateOf(data.get("dateCreated"))),
      createdVersion(textOf(data.get("createdVersion"))),
      lastOpenedVersion(textOf(data.get("lastOpenedVersion"))),
      name(textOf(data.get("name"))),
      visibleName(textOf(data.get("visibleName"))),
      type(textOf(data.get("type"))),
      seed(data.get("seed").toInt(0)) {}

std::shared_ptr<SaveFileMeta> SaveFileMeta::read(SaveReader& reader, const std::string& name,
                                                 const orvane::Value& record) {
  SaveReader::Record entry(reader, record, "world list entry " + name + "'s", SaveReader::Record::Texts::WholeNumbers);
  entry.number("date", -kLatestDate, kLatestDate, 0);
  entry.number("dateCreated", -kLatestDate, kLatestDate, 0);
  entry.text("createdVersion", {}, "");
  entry.text("lastOpenedVersion", {}, "");
  // Any text, kept as it stands: the fuzzed and copied lists rely on it.
  entry.text("name", {}, name);
  entry.text("visibleName", {}, name);
  entry.text("type", {"survival", "creative"}, "survival");
  // The world's regions were made from this seed, and a data file without
  // one takes it from here: a seed of 12.7 is 12, as the game always read it.
  entry.whole("seed", INT32_MIN, INT32_MAX, 0, SaveReader::Absent::Warn, SaveReader::Beyond::Cut);
  return std::make_shared<SaveFileMeta>(entry.record());
}

orvane::Value SaveFileMeta::serialize() const {
  orvane::Value map = orvane::Value::map();
  map.set("date", orvane::Value::rawDouble(date));
  map.set("dateCreated", orvane::Value::rawDouble(dateCreated));
  map.set("createdVersion", valueOf(createdVersion));
  map.set("lastOpenedVersion", valueOf(lastOpenedVersion));
  map.set("name", valueOf(name));
  map.set("visibleName", valueOf(visibleName));
  map.set("type", valueOf(type));
  map.set("seed", seed);
  return map;
}
