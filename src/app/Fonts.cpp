/*
 * Cuts the game's bitmap font from an image sheet. cut passes the sheet and the kCharacters layout
 * to BitmapFont. It then walks the same characters in order and gives each glyph its pen advance
 * from kBackOffsets by position. The letter j also gets a front offset. get_jaggedDreams keeps the
 * result in the static field, so the sheet is cut only on the first call.
 */
#include "app/Fonts.h"

#include <string>
#include <utility>

#include "orvane/AssetManager.h"
#include "orvane/BitmapFont.h"
#include "orvane/Utf8.h"

// 16 columns by 14 rows of cells; the accented letters start at row 10.
const char* const Fonts::kCharacters =
    "ABCDEFGHIJKLMNOP\n"
    "QRSTUVWXYZ \n"
    "abcdefghijklmnop\n"
    "qrstuvwxyz\n"
    "0123456789\n"
    "~!@#$%^&*()_-+=[\n"
    "]{}|\\;:'\",.<>?/`\n"
    "\u2122\n"
    "\n"
    "ÄÁÀÃÂÅÆÇŒßËÉÈẼÊÏ\n"
    "ÍÌĨÎÑÖÓÒÕÔØÜÚÙŨÛ\n"
    "Ÿ\n"
    "äáàãâåæçëéèẽêïíì\n"
    "ĩîñöóòõôøœüúùũûÿ";

namespace {

// The pen advance after each character, in character order.
constexpr int kBackOffsets[] = {
    13, 13, 13, 13, 13, 12, 13, 13, 6,  13, 13, 14, 19, 13, 13, 13,  // A-P
    13, 13, 13, 12, 13, 13, 19, 13, 13, 13, 11,                      // Q-Z, space
    13, 13, 13, 13, 13, 11, 13, 13, 6,  8,  13, 6,  19, 13, 13, 13,  // a-p
    13, 11, 13, 12, 13, 13, 19, 13, 13, 13,                          // q-z
    13, 11, 13, 13, 13, 13, 13, 13, 13, 13,                          // digits
    18, 6,  15, 17, 13, 27, 10, 13, 15, 9,  9,  21, 13, 17, 17, 12,  // ~ to [
    12, 12, 12, 6,  14, 6,  6,  6,  11, 6,  6,  15, 15, 13, 14, 8,   // ] to `
    20,                                                              // trade mark
    13, 13, 13, 14, 13, 13, 19, 13, 19, 13, 13, 13, 13, 14, 13, 11,  // Ä to Ï
    8,  8,  11, 10, 14, 13, 13, 13, 14, 13, 13, 13, 13, 13, 13, 13,  // Í to Û
    13,                                                              // Ÿ
    13, 13, 13, 14, 13, 13, 19, 13, 13, 13, 13, 13, 13, 11, 8,  8,   // ä to ì
    9,  10, 14, 13, 13, 13, 14, 13, 13, 19, 13, 13, 13, 13, 13, 13,  // ĩ to ÿ
};

}  // namespace

// The table has one entry for each character of kCharacters that is not a line feed, with rows and
// accented letters counted alike.
std::span<const int> Fonts::backOffsets() { return kBackOffsets; }

std::shared_ptr<orvane::BitmapFont> Fonts::get_jaggedDreams() {
  // The first call loads and cuts the sheet. Later calls return the same shared font.
  if (!jaggedDreams) jaggedDreams = cut(orvane::AssetManager::getImage("font_jagged_dreams"));
  return jaggedDreams;
}

std::shared_ptr<orvane::BitmapFont> Fonts::cut(std::shared_ptr<orvane::Image> sheet) {
  auto font = std::make_shared<orvane::BitmapFont>(std::move(sheet), std::nullopt, std::string_view(kCharacters), 14, 16);
  std::size_t next = 0;
  // The accented letters take more than one UTF-8 byte, so the walk goes by decoded character.
  // Counting by byte would pair them with the wrong entries.
  for (char32_t character : orvane::Utf8::decode(kCharacters)) {
    // Line feeds only end rows and have no entry, so next does not move for them.
    if (character == U'\n') continue;
    orvane::pieces::BitmapFontGlyph* glyph = font->glyph(character);
    // next moves on even when the font has no glyph for a character, so later characters keep
    // their own entries. For example, the space is the 27th character and gets kBackOffsets[26] =
    // 11.
    if (glyph && next < std::size(kBackOffsets)) glyph->backOffset = kBackOffsets[next];
    ++next;
  }
  // Only j gets a front offset. A font without a j glyph skips this step.
  if (orvane::pieces::BitmapFontGlyph* j = font->glyph(U'j')) j->frontOffset = 7;
  return font;
}
