#pragma once

#include <memory>
#include <span>

namespace orvane {
class BitmapFont;
class Image;
}

// The game's one font, "Jagged Dreams", cut from the sheet the game root
// loads as "font_jagged_dreams".
class Fonts {
 public:
  Fonts() = delete;

  // Built on the first read.
  static std::shared_ptr<orvane::BitmapFont> get_jaggedDreams();
  // The font cut from a sheet of that layout, with the game's advances.
  static std::shared_ptr<orvane::BitmapFont> cut(std::shared_ptr<orvane::Image> sheet);
  // The pen advance after each character, in the order of kCharacters.
  static std::span<const int> backOffsets();
  // The character order, rows joined by line feeds (row 9 is empty).
  static const char* const kCharacters;

  static inline std::shared_ptr<orvane::BitmapFont> jaggedDreams;
};
