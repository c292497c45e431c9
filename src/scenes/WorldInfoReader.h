#pragma once

#include <string>

#include "orvane/Value.h"
#include "scenes/Scene_MainMenu.h"

class SaveFileMeta;

namespace scenes {

// Reads the lines of the world-information page from a world's list entry
// and its data file.
class WorldInfoReader {
 public:
  WorldInfoReader() = delete;

  // The lines of the world `name`. Reading never writes: the data file is
  // read without a store, so nothing of the world is saved at exit, and an
  // unreadable file is left where it is (the information shows what the
  // list entry knows).
  static Scene_MainMenu::WorldInfo read(const std::string& name, const SaveFileMeta& meta);
  // A list date (milliseconds since 1970): the date, ", " and the local hour
  // and minute, unpadded ("Jan. 5, 2024, 9:5"); UNKNOWN_DATE for 0 or less.
  static std::string dateLine(double milliseconds);
  // The world's data map; an empty map when the world has no readable data
  // file or the name is no storage name.
  static orvane::Value readData(const std::string& name);
};

}  // namespace scenes
