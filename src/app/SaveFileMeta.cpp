#include "app/SaveFileMeta.h"

#include <cmath>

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
