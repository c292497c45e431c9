#include "orvane/BitmapFont.h"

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

}  // namespace orvane
