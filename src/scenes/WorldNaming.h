#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace scenes {

// How the world menu turns the texts a player types into a world's storage
// name and seed.
class WorldNaming {
 public:
  WorldNaming() = delete;

  // The most numbered names tried after the plain one.
  static constexpr std::int32_t kMaxSuffix = 49;

  // Every character whose upper-case form is not A to Z or 0 to 9 becomes
  // "_"; the name keeps its length in characters and the case of its letters.
  static std::string storageName(const std::string& shownName);
  // Whether a world already has the storage name: an entry of the world list,
  // or a folder left in the saves folder (whose regions a new world would
  // otherwise inherit).
  static bool isTaken(const std::string& name);
  // The storage name of a new world called shownName: the plain one when it
  // is free, else the first free of it followed by 1 to 49. None when all
  // are taken, or when the name is empty (an empty storage name would be the
  // saves folder itself).
  static std::optional<std::string> freeStorageName(const std::string& shownName);
  // The decimal number the text starts with, an optional sign and digits,
  // wrapped to 32 bits as a 64-bit read would be (the seed box takes ten
  // digits, more than a 32-bit seed holds); 0 when the text starts with no
  // number.
  static std::int32_t seedOf(const std::string& text);
  // A new random seed text: floor(random × 100000000).
  static std::string randomSeedText();
};

}  // namespace scenes
