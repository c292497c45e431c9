/*
 * Builds the wool colour table from a fixed list, with each display name translated through
 * Language, and finds colours by key with a linear search in build order. `getWoolColor` builds
 * the table on first use. `generateWoolColors` can run again to translate the names anew, which
 * replaces the vector and ends every pointer handed out before.
 */
#include "content/Palette.h"

#include "app/Language.h"

std::optional<std::vector<std::pair<std::string, Palette::WoolColor>>> Palette::woolColors;

namespace {

struct Row {
  const char* key;
  const char* languageKey;
  // Multipliers from 0 to 1 for red, green and blue.
  double red, green, blue;
};

constexpr Row kWool[] = {
    {"white", "WHITE", 1, 1, 1},         {"grey", "GREY", 0.5, 0.5, 0.5},
    {"black", "BLACK", 0.2, 0.2, 0.2},   {"cyan", "CYAN", 0.2, 0.6, 1},
    {"blue", "BLUE", 0, 0, 1},           {"light green", "LIGHT_GREEN", 0.5, 1, 0.5},
    {"green", "GREEN", 0, 1, 0},         {"pink", "PINK", 1, 0.5, 0.5},
    {"red", "RED", 1, 0, 0},             {"orange", "ORANGE", 1, 0.5, 0},
    {"yellow", "YELLOW", 1, 1, 0},       {"violet", "VIOLET", 1, 0, 1},
    {"purple", "PURPLE", 1, 0, 0.5},     {"brown", "BROWN", 0.5, 0, 0},
};

}  // namespace

void Palette::generateWoolColors() {
  std::vector<std::pair<std::string, WoolColor>> table;
  table.reserve(std::size(kWool));
  for (const Row& row : kWool) {
    table.emplace_back(row.key, WoolColor{Language::get(row.languageKey), {row.red, row.green, row.blue}});
  }
  // Moving the new vector into the optional replaces any earlier table.
  woolColors = std::move(table);
}

const Palette::WoolColor* Palette::getWoolColor(std::string_view name) {
  if (!woolColors) generateWoolColors();
  for (const auto& [key, color] : *woolColors) {
    // The first matching key wins. The returned address points into the stored vector.
    if (key == name) return &color;
  }
  return nullptr;
}
