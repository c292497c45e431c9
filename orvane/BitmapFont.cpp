#include "orvane/BitmapFont.h"

#include <algorithm>
#include <cmath>

#include "orvane/Image.h"
#include "orvane/Utf8.h"

namespace orvane {

const std::string_view BitmapFont::defaultCharacters =
    "ABCDEFGH"
    "IJKLMNOP"
    "QRSTUVWX"
    "YZ      "
    "abcdefgh"
    "ijklmnop"
    "qrstuvwx"
    "yz      "
    "01234567"
    "89      "
    "~!@#$%^&"
    "*()_-+=["
    "]{}|\\;:'"
    "\",.<>?/`";

const std::string_view BitmapFont::defaultWidths =
    "33434433"
    "43442333"
    "33343224"
    "44555555"
    "44444444"
    "66452444"
    "45444424"
    "44555555"
    "44434434"
    "33555555"
    "16322443"
    "45534445"
    "54464566"
    "46644345";

BitmapFont::BitmapFont(std::shared_ptr<Image> sheet, std::optional<std::string_view> widths,
                       std::optional<std::string_view> characters, std::int32_t rows, std::int32_t columns)
    : image(std::move(sheet)) {
  auto imageWidth = static_cast<std::int64_t>(image ? image->width : 0);
  auto imageHeight = static_cast<std::int64_t>(image ? image->height : 0);
  // A grid of no columns or rows has no cells to speak of: cells of size 0
  // rather than a division by zero.
  width = columns > 0 ? static_cast<std::int32_t>(imageWidth / columns) : 0;
  height = rows > 0 ? static_cast<std::int32_t>(imageHeight / rows) : 0;
  defaultKerning = width;

  const std::u32string order = Utf8::decode(characters.value_or(defaultCharacters));
  const std::u32string digits = Utf8::decode(widths.value_or(defaultWidths));
  std::int32_t row = 0;
  std::int32_t column = 0;
  for (std::size_t p = 0; p < order.size(); ++p) {
    char32_t character = order[p];
    if (character == U'\n') {
      ++row;
      column = 0;
      continue;
    }
    if (column >= columns) {
      ++row;
      column = 0;
    }
    if (!glyphs.contains(character)) {
      std::int32_t digit = 0;
      if (p < digits.size() && digits[p] >= U'0' && digits[p] <= U'9')
        digit = static_cast<std::int32_t>(digits[p] - U'0');
      glyphs.emplace(character,
                     pieces::BitmapFontGlyph{character, width * column, height * row, 1, defaultKerning - digit});
    }
    ++column;
  }
}

const pieces::BitmapFontGlyph* BitmapFont::glyph(char32_t character) const {
  auto it = glyphs.find(character);
  return it == glyphs.end() ? nullptr : &it->second;
}

pieces::BitmapFontGlyph* BitmapFont::glyph(char32_t character) {
  auto it = glyphs.find(character);
  return it == glyphs.end() ? nullptr : &it->second;
}

std::u32string BitmapFont::cleanText(std::u32string_view text) const {
  std::u32string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c == U'\n' || c == U'\r' || glyphs.contains(c)) out.push_back(c);
  }
  return out;
}

std::string BitmapFont::cleanText(std::string_view text) const { return Utf8::encode(cleanText(Utf8::decode(text))); }

std::string BitmapFont::visiblePart(std::string_view text, double width, double height) const {
  std::string shown;
  if (!(width > 0) || !(height > 0)) return shown;
  // A line starts at its index times the font height; with a height of 0
  // every line starts at the top.
  const double lineLimit = this->height > 0 ? std::ceil(height / this->height) : 1;
  // A character past this pen position cannot reach into the box. Every
  // drawn character moves the pen by a pixel or more in a font that shows
  // text at all, so a line holds no more characters than this count; it
  // bounds the walk over a run the font cannot draw, and a font whose
  // advances do not move the pen.
  const double penLimit = width + this->width;
  const double characterLimit = std::ceil(penLimit) + 1;

  // Where the next line feed and carriage return lie. Each is searched for
  // only once the walk has passed the last one found (a cut line has at
  // least a character behind it), so the searches cover the text once.
  std::size_t nextFeed = 0, nextReturn = 0;
  auto lineEnd = [&](std::size_t from) {
    if (nextFeed != std::string_view::npos && nextFeed < from) nextFeed = text.find('\n', from);
    if (nextReturn != std::string_view::npos && nextReturn < from) nextReturn = text.find('\r', from);
    return std::min({nextFeed, nextReturn, text.size()});
  };

  double line = 0;
  double pen = 0;
  double kept = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (pen >= penLimit || kept >= characterLimit) at = lineEnd(at);
    if (at >= text.size()) break;
    const std::size_t start = at;
    const char32_t c = Utf8::next(text, at);
    if (c == U'\n' || c == U'\r') {
      if (++line >= lineLimit) break;
      shown.push_back(static_cast<char>(c));
      pen = kept = 0;
      continue;
    }
    ++kept;
    const pieces::BitmapFontGlyph* g = glyph(c);
    if (!g) continue;
    shown.append(text.substr(start, at - start));
    pen += g->backOffset;
  }
  return shown;
}

}  // namespace orvane
