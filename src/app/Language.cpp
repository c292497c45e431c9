/*
 * Loads the interface texts from embedded JSON language files into one shared map and serves them
 * by key. initLanguage fills the code map from languageList and loads English; loadByCode loads
 * English again before any other code, so a later file only overwrites the keys it has. Each
 * loadLanguage reads a whole file into a temporary map, merges it over strings, recomputes the
 * version text and runs the registered table rebuilds in registration order. get is the only
 * lookup, and a missing key is logged and then kept as its own text.
 */
#include "app/Language.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/GlobalSave.h"
#include "app/Main.h"
#include "orvane/Log.h"
#include "orvane/platform/EmbeddedFiles.h"

const std::vector<Language::LanguageRecord> Language::languageList = {
    {"English", "en-US", std::nullopt},
    {"Español", "es-MX", "Quenbrook"},
    {"Deutsch", "de", "Quenbrook"},
    {"Português", "pt-BR", "Quenbrook"},
};
std::unordered_map<std::string, const Language::LanguageRecord*> Language::languageMap;
Language::StringMap Language::strings;
std::string Language::version;
std::vector<std::function<void()>> Language::tableRebuilds;

namespace {

constexpr const char* kEnglishPath = "assets/languages/en-US.json";

}  // namespace

// The transparent KeyHash and equal_to<> let find take the string_view without building a
// std::string first.
std::string Language::get(std::string_view key) {
  auto found = strings.find(key);
  if (found == strings.end()) {
    ORVANE_LOG("Error: Language string not found: " + std::string(key));
    // Storing the key as its own text means the next call finds it, so each missing key is logged
    // once: get("FOO") with no FOO logs once and returns "FOO" every time.
    found = strings.emplace(std::string(key), std::string(key)).first;
  }
  return found->second;
}

void Language::initLanguage() {
  // The pointers stay valid because languageList is a const vector that is never resized.
  for (const LanguageRecord& record : languageList) languageMap[record.file] = &record;
  GlobalSave::selectedLanguage = "en-US";
  loadLanguage(kEnglishPath);
}

void Language::loadByCode(const std::string& code) {
  GlobalSave::selectedLanguage = code;
  // For "es-MX" this merges en-US and then es-MX, so es-MX wins wherever both files have a key.
  if (code != "en-US") loadLanguage(kEnglishPath);
  loadLanguage("assets/languages/" + code + ".json");
}

void Language::loadEnglish() {
  GlobalSave::selectedLanguage = "en-US";
  loadLanguage(kEnglishPath);
}

void Language::loadLanguage(const std::string& path) {
  try {
    const orvane::platform::EmbeddedFile* file = orvane::platform::EmbeddedFiles::find(path);
    if (!file) throw std::runtime_error("no such asset");
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(file->text());
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    auto stringsField = json.find("strings");
    if (stringsField == json.end() || !stringsField->is_object()) throw std::runtime_error("no \"strings\" object");
    // Read whole before anything is merged, so that a file that fails part
    // way leaves the texts as they were; and read only the two levels a
    // language has, so that deep nesting in a value costs no recursion.
    StringMap texts;
    // Sections are flattened: a section name does not qualify its keys, and a key repeated in a
    // later section overwrites the earlier text.
    for (const auto& [sectionName, section] : stringsField->items()) {
      if (!section.is_object()) throw std::runtime_error("section \"" + sectionName + "\" is not an object");
      for (const auto& [key, text] : section.items()) {
        if (!text.is_string()) throw std::runtime_error("the text of " + key + " is not a string");
        texts[key] = text.get<std::string>();
      }
    }
    for (auto& [key, text] : texts) strings[key] = std::move(text);
    // Goes through get, so a file without VERSION_ALPHA logs that key and yields "VERSION_ALPHA
    // 0.8.1".
    version = get("VERSION_ALPHA") + " " + Main::VERSION;
    // Reached only after a successful merge; any throw above skips both the merge and the
    // rebuilds.
    rebuildTables();
  } catch (const std::exception& error) {
    ORVANE_LOG("Error: Language file couldn't be loaded: " + path);
    ORVANE_LOG(std::string("  ") + error.what());
  }
}

void Language::addTableRebuild(std::function<void()> rebuild) { tableRebuilds.push_back(std::move(rebuild)); }

void Language::rebuildTables() {
  // A copy: a rebuild may register further work without upsetting this walk.
  auto rebuilds = tableRebuilds;
  for (const auto& rebuild : rebuilds) rebuild();
}
