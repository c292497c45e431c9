#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "orvane/pieces/BitmapFontGlyph.h"

namespace orvane {

class Image;

// A fixed-height pixel font cut from one image laid out as a grid of equal
// cells, one character per cell. The caller names the characters in cell
// order (a line feed moves on to the next grid row) and gives one width
// digit per character, in parallel with the characters (line feeds
// included); a glyph's advance is the cell width minus its digit.
//
// Characters are code points; strings given as UTF-8 are decoded first.
class BitmapFont {
 public:
  // The engine's own order: 14 rows of 8.
  static const std::string_view defaultCharacters;
  static const std::string_view defaultWidths;

  explicit BitmapFont(std::shared_ptr<Image> image, std::optional<std::string_view> widths = std::nullopt,
                      std::optional<std::string_view> characters = std::nullopt, std::int32_t rows = 16,
                      std::int32_t columns = 8);

  // The text without the characters the font cannot draw; line feeds and
  // carriage returns stay.
  std::u32string cleanText(std::u32string_view text) const;
  std::string cleanText(std::string_view text) const;

  // What of a UTF-8 text can show when it is laid out left-aligned and
  // unwrapped from the top-left corner of a box `width` by `height` font
  // pixels: each line up to the first character that starts a cell or more
  // past the width, and only the lines that start inside the height.
  // Characters the font cannot draw are left out, as they show nothing; line
  // breaks stay. A text that fits and that the font draws whole comes back
  // as it is. A line is also cut after as many characters as the box could
  // hold drawn (its width in pixels and a cell), drawable or not: a long run
  // of characters the font cannot draw ends what shows of its line. Only
  // what is kept is decoded, and the rest of a cut line is skipped with a
  // search for its end, so a text of any length costs what fits the box.
  // Assumes advances that do not go back and front offsets within a cell,
  // as every font the game cuts has.
  std::string visiblePart(std::string_view text, double width, double height) const;

  // Null when the font has no glyph for the character. The glyphs may be
  // changed in place (the game sets its own advances).
  const pieces::BitmapFontGlyph* glyph(char32_t character) const;
  pieces::BitmapFontGlyph* glyph(char32_t character);

  std::shared_ptr<Image> image;
  std::int32_t width = 0;
  std::int32_t defaultKerning = 0;
  std::int32_t height = 0;
  std::unordered_map<char32_t, pieces::BitmapFontGlyph> glyphs;
};

}  // namespace orvane
