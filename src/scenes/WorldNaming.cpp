#include "scenes/WorldNaming.h"

#include <cmath>

#include "app/GlobalSave.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/Random.h"
#include "orvane/Utf8.h"
#include "orvane/platform/FileSystem.h"
#include "world/SavePaths.h"

namespace scenes {

std::string WorldNaming::storageName(const std::string& shownName) {
  // Character by character: a letter outside ASCII is one character of the
  // shown name and becomes one "_".
  std::u32string name = orvane::Utf8::decode(shownName);
  for (char32_t& c : name) {
    const char32_t upper = (c >= U'a' && c <= U'z') ? c - U'a' + U'A' : c;
    if (!((upper >= U'A' && upper <= U'Z') || (upper >= U'0' && upper <= U'9'))) c = U'_';
  }
  return orvane::Utf8::encode(name);
}

bool WorldNaming::isTaken(const std::string& name) {
  for (const auto& [key, meta] : GlobalSave::saveList) {
    if (meta && meta->name && *meta->name == name) return true;
  }
  try {
    return orvane::platform::FileSystem::exists(orvane::LocalStorage::validatePath(SavePaths::worldFolder(name)));
  } catch (const std::exception& error) {
    // A folder that cannot even be looked at cannot be used either.
    ORVANE_LOG("Cannot look for the world folder " + name + ": " + error.what());
    return true;
  }
}

std::optional<std::string> WorldNaming::freeStorageName(const std::string& shownName) {
  const std::string name = storageName(shownName);
  if (name.empty()) return std::nullopt;
  if (!isTaken(name)) return name;
  for (std::int32_t n = 1; n <= kMaxSuffix; ++n) {
    std::string numbered = name + std::to_string(n);
    if (!isTaken(numbered)) return numbered;
  }
  return std::nullopt;
}

std::int32_t WorldNaming::seedOf(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return 0;
  // Unsigned arithmetic wraps modulo 2^32: the low 32 bits of the number,
  // however many digits it has.
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

std::string WorldNaming::randomSeedText() {
  return std::to_string(static_cast<std::int64_t>(std::floor(orvane::Random::next() * 100000000)));
}

}  // namespace scenes
