#pragma once

#include <memory>

namespace orvane {
class BitmapFont;
}

// The game's one font, "Jagged Dreams", cut from the sheet the game root
// loads as "font_jagged_dreams".
class Fonts {
 public:
  Fonts() = delete;

  // Built on the first read.
  static std::shared_ptr<orvane::BitmapFont> get_jaggedDreams();
  // The character order, rows joined by line feeds (row 9 is empty).
  static const char* const kCharacters;

  static inline std::shared_ptr<orvane::BitmapFont> jaggedDreams;
};
