#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The interface texts of the selected language, looked up by key, merged from
// the embedded files "assets/languages/<code>.json". English is always loaded
// first, so that a key a translation lacks keeps its English text.
//
// The content tables take their display names from these texts. They
// register themselves here (the game root does, at start) so that this class
// never needs to know them; every loaded language rebuilds them.
class Language {
 public:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using StringMap = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

  struct LanguageRecord {
    std::string name;  // the language's own name
    std::string file;  // its code, also the file's base name
    std::optional<std::string> translator;
  };

  // The four languages in the order the settings page lists them.
  static const std::vector<LanguageRecord> languageList;
  // Code to record; filled by initLanguage.
  static std::unordered_map<std::string, const LanguageRecord*> languageMap;
  // Every key of every language loaded so far, the last loaded text winning.
  // Never emptied.
  static StringMap strings;
  // "Alpha 0.8.1" in English; empty until a language has loaded.
  static std::string version;
  // What runs after a language has loaded, in registration order: the block
  // kinds first, then the object kinds, whose names come from these texts.
  static std::vector<std::function<void()>> tableRebuilds;

  // The key's text. A key that no loaded language has is logged once and then
  // stands for itself.
  static std::string get(std::string_view key);

  static void initLanguage();
  // Loads English first unless the code is English. The code must be one of
  // languageMap: it becomes part of an asset path.
  static void loadByCode(const std::string& code);
  static void loadEnglish();
  // Merges one language file and rebuilds the tables. A missing or malformed
  // file is logged and leaves the texts as they were.
  static void loadLanguage(const std::string& path);

  static void addTableRebuild(std::function<void()> rebuild);
  static void rebuildTables();
};
