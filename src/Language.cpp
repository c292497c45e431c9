/*
 * Looks up interface texts by key and runs the registered table rebuilds.
 */
#include "Language.h"

#include "orvane/Log.h"

Language::StringMap Language::strings;
std::vector<std::function<void()>> Language::tableRebuilds;

std::string Language::get(std::string_view key) {
  auto found = strings.find(key);
  if (found == strings.end()) {
    ORVANE_LOG("Error: Language string not found: " + std::string(key));
    // The key is stored as its own text, so later lookups find it and log nothing.
    found = strings.emplace(std::string(key), std::string(key)).first;
  }
  return found->second;
}

void Language::addTableRebuild(std::function<void()> rebuild) { tableRebuilds.push_back(std::move(rebuild)); }

void Language::rebuildTables() {
  // A copy: a rebuild may register further work without upsetting this walk.
  auto rebuilds = tableRebuilds;
  for (const auto& rebuild : rebuilds) rebuild();
}
