#include "scenes/WorldInfoReader.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <exception>

#include "app/Language.h"
#include "app/SW2Helpers.h"
#include "app/SaveFileMeta.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "world/SavePaths.h"
#include "world/World.h"

namespace scenes {
namespace {

using orvane::Value;

std::string versionOr(const std::optional<std::string>& version) {
  return version && !version->empty() ? *version : Language::get("UNKNOWN_VALUE");
}

std::string wholeText(double v) {
  if (!std::isfinite(v)) return "0";
  return std::to_string(static_cast<long long>(std::floor(std::clamp(v, -1e15, 1e15))));
}

}  // namespace

std::string WorldInfoReader::dateLine(double milliseconds) {
  if (!(milliseconds > 0)) return Language::get("UNKNOWN_DATE");
  // The same bounds as the date text, so that the hour and the minute belong
  // to the day it shows.
  double seconds = std::isfinite(milliseconds) ? std::floor(milliseconds / 1000) : 0;
  std::time_t time = static_cast<std::time_t>(std::clamp(seconds, -1.0e13, 1.0e13));
  std::tm local{};
  if (!localtime_r(&time, &local)) local = std::tm{};
  return SW2Helpers::dateString(local) + ", " + std::to_string(local.tm_hour) + ":" + std::to_string(local.tm_min);
}

Value WorldInfoReader::readData(const std::string& name) {
  if (!World::isSafeSaveName(name)) return Value::map();
  try {
    return orvane::LocalStorage::peek(SavePaths::dataFile(name), "/").value_or(Value::map());
  } catch (const std::exception& error) {
    ORVANE_LOG("The data of world " + name + " cannot be read for its information: " + error.what());
    return Value::map();
  }
}

Scene_MainMenu::WorldInfo WorldInfoReader::read(const std::string& name, const SaveFileMeta& meta) {
  const Value data = readData(name);
  Scene_MainMenu::WorldInfo info;
  info.dateCreated = dateLine(meta.dateCreated);
  info.date = dateLine(meta.date);
  const Value spot = data.get("spawnSpot");
  // A world that has been played keeps its own seed beside its spawn point.
  const bool played = data.has("spawnSpot") && data.has("seed");
  info.seed = played ? data.get("seed").toString() : std::to_string(meta.seed);
  const orvane::Point pending = World::unmadeSpawnSpot();
  if (!spot.isMap()) {
    info.spawnSpot = Language::get("UNKNOWN_VALUE");
  } else if (spot.get("x").toNumber(0) == pending.x && spot.get("y").toNumber(0) == pending.y) {
    // Saved before the world worked its spot out: it is found on top of
    // the ground when the world is played.
    info.spawnSpot = Language::get("NOT_KNOWN_YET");
  } else {
    info.spawnSpot =
        "x:" + wholeText(spot.get("x").toNumber(0)) + ", y:" + wholeText(-spot.get("y").toNumber(0));
  }
  info.createdVersion = versionOr(meta.createdVersion);
  info.lastOpenedVersion = versionOr(meta.lastOpenedVersion);
  return info;
}

}  // namespace scenes
