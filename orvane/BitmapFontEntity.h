#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/Color.h"
#include "orvane/Point.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Rectangle.h"
#include "orvane/TextAlignment.h"
#include "orvane/pieces/BitmapFontGlyph.h"

namespace orvane {

class BitmapFont;

// A drawable text: a quad pool with one quad per drawn character, laid out
// with a bitmap font in lines, optionally wrapped at `maxLineWidth`, left-
// aligned or centred, optionally shown as a row of password characters, and
// clipped to a mask rectangle. It also answers what a text field asks of it:
// the box of a character or caret position, the index under a point, lines,
// newlines and word boundaries.
//
// Indices count characters (code points) of `text`; index i lies before
// character i and the text length after the last one. UTF-8 goes in and out
// through the string_view overloads and `utf8Text`.
//
// `lines` holds the index at which each line starts, then one closing entry:
// without wrapping each newline-separated paragraph adds its length + 1, so
// the closing entry is the text length + 1; with wrapping the entries are the
// wrapped line starts and the closing entry is the length; in password mode
// it is just [0]. Every query reads the last layout, so lay the text out
// (`setText`, `insertText`, `create`) before asking.
class BitmapFontEntity : public QuadPoolEntity {
 public:
  BitmapFontEntity(std::shared_ptr<BitmapFont> font, std::u32string text, const Color& color,
                   TextAlignment textAlignment = TextAlignment::LEFT);
  BitmapFontEntity(std::shared_ptr<BitmapFont> font, std::string_view text, const Color& color,
                   TextAlignment textAlignment = TextAlignment::LEFT);

  std::int32_t length() const { return static_cast<std::int32_t>(text.size()); }
  std::string utf8Text() const;

  // Lays out again only when the text changes.
  void setText(std::u32string newText);
  void setText(std::string_view newText);
  // Replaces `removeCount` characters at `index` by `newText` (index −1: the
  // end of the text; removeCount −1: everything from index on) and lays the
  // text out from there. Nothing happens when the text stays the same.
  void insertText(std::u32string_view newText, std::int32_t index = -1, std::int32_t removeCount = 0);
  void insertText(std::string_view newText, std::int32_t index = -1, std::int32_t removeCount = 0);
  // Lays the text out. A start above 1 keeps the quads before it when that
  // is safe (single-line left-aligned text, that is password text).
  void create(std::int32_t startIndex = 0);
  void recalculateLines();

  // The box of the character at `index` (height: the font's), or a box of
  // width 0 where a caret at `index` stands.
  Rectangle characterRectangle(std::int32_t index) const;
  // The caret index nearest to a point in local coordinates, 0 to length.
  std::int32_t indexAtPoint(const Point& point) const;
  std::int32_t getLineOfChar(std::int32_t index) const;
  std::int32_t getCharAtLine(std::int32_t line) const;
  std::int32_t getNextNewline(std::int32_t index) const;
  std::int32_t getPreviousNewline(std::int32_t index) const;
  // The first boundary examined lies two characters away from the index, so
  // the nearest one is skipped. Results stay within 0 to length.
  std::int32_t nextWordBoundary(std::int32_t index) const;
  std::int32_t previousWordBoundary(std::int32_t index) const;
  // The character shown at `index` (the password character in password
  // mode); 0 outside the text.
  char32_t internalCharAt(std::int32_t index) const;

  // Clipping rectangle in local coordinates; none turns clipping off.
  const std::optional<Rectangle>& set_mask(std::optional<Rectangle> rect);
  const std::optional<Rectangle>& get_mask() const { return mask_; }

  std::shared_ptr<BitmapFont> font;
  std::u32string text;
  // Per character index of the layout: its quad, or for a character without
  // a glyph the index the next quad gets.
  std::vector<std::int32_t> charToQuad;
  // Per quad: the character it shows.
  std::vector<char32_t> glyphAtQuad;
  std::int32_t calculatedWidth = 0;
  std::int32_t calculatedHeight = 0;
  TextAlignment textAlignment = TextAlignment::LEFT;
  // Wrap width in pixels; 0 or less: no wrapping.
  std::int32_t maxLineWidth = -1;
  std::vector<std::int32_t> lines;
  bool isPassword = false;
  char32_t passwordCharacter = U'*';

 private:
  // The character at a layout position, nothing past either end.
  char32_t textAt(std::int32_t index) const;
  std::int32_t quadOfChar(std::int32_t index) const;
  const pieces::BitmapFontGlyph* glyphOfQuad(std::int32_t quad) const;
  double quadX(std::int32_t quad) const;
  double quadY(std::int32_t quad) const;
  // The caret position right after a quad.
  double after(std::int32_t quad) const;
  std::int32_t advanceOf(char32_t character) const;
  std::int32_t centerOffset(std::int32_t lineStart, std::int32_t lineEnd) const;
  std::int32_t lineStartIn(std::int32_t line) const;
  bool wordBoundaryIn(std::int32_t from, std::int32_t count) const;

  std::optional<Rectangle> mask_;
};

}  // namespace orvane
