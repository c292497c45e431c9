#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The interface texts of the selected language, looked up by key.
//
// Loading language files arrives later; what exists now is the lookup and the
// hook through which the content tables rebuild their display names after a
// language has loaded. The tables register themselves here so that this class
// never needs to know them.
class Language {
 public:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using StringMap = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

  // Every key of every language loaded so far, the last loaded text winning.
  static StringMap strings;
  // What runs after a language has loaded, in registration order: the block
  // kinds first, then the object kinds, whose names come from these texts.
  static std::vector<std::function<void()>> tableRebuilds;

  // The key's text. A key that no loaded language has is logged once and then
  // stands for itself.
  static std::string get(std::string_view key);

  static void addTableRebuild(std::function<void()> rebuild);
  static void rebuildTables();
};
