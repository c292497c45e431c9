/*
 * Checks that the game font is built once from its sheet image. A blank 512 by 462 image is put in
 * the asset table under the sheet's name, and the cached font is dropped before and after the
 * test. The glyph cells and per-character offsets are then compared with expected values.
 */
#include "app/Fonts.h"

#include <gtest/gtest.h>

#include "orvane/AssetManager.h"
#include "orvane/BitmapFont.h"
#include "orvane/Image.h"

namespace {

TEST(Fonts, TheGameFontIsCutFromItsSheetWithItsOwnAdvances) {
  // The image table is shared static state, so it is copied here and put back at the end of the
  // test.
  auto saved = orvane::AssetManager::images;
  orvane::AssetManager::images["font_jagged_dreams"] = std::make_shared<orvane::Image>(512, 462, 0xFFFFFFFFu);
  Fonts::jaggedDreams.reset();
  auto font = Fonts::get_jaggedDreams();
  ASSERT_TRUE(font);
  EXPECT_EQ(Fonts::get_jaggedDreams(), font) << "built once";
  EXPECT_EQ(font->width, 32);
  EXPECT_EQ(font->height, 33);
  EXPECT_EQ(font->glyphs.size(), 161u);
  // Cells are 32 by 33 pixels, so x and y are a column and row times those sizes. For example %
  // sits at column 5, row 5, giving 160 and 165.
  struct Case {
    char32_t character;
    std::int32_t x, y, front, back;
  } cases[] = {
      {U'A', 0, 0, 1, 13},          {U'I', 8 * 32, 0, 1, 6},        {U' ', 10 * 32, 33, 1, 11},
      {U'j', 9 * 32, 66, 7, 8},     {U'k', 10 * 32, 66, 1, 13},     {U'%', 5 * 32, 5 * 33, 1, 27},
      {U'`', 15 * 32, 6 * 33, 1, 8}, {U'\u2122', 0, 7 * 33, 1, 20}, {U'Ä', 0, 9 * 33, 1, 13},
      {U'Œ', 8 * 32, 9 * 33, 1, 19}, {U'Ÿ', 0, 11 * 33, 1, 13},      {U'ÿ', 15 * 32, 13 * 33, 1, 13},
  };
  for (const Case& c : cases) {
    const auto* glyph = font->glyph(c.character);
    ASSERT_NE(glyph, nullptr) << static_cast<std::uint32_t>(c.character);
    EXPECT_EQ(glyph->x, c.x) << static_cast<std::uint32_t>(c.character);
    EXPECT_EQ(glyph->y, c.y) << static_cast<std::uint32_t>(c.character);
    EXPECT_EQ(glyph->frontOffset, c.front) << static_cast<std::uint32_t>(c.character);
    EXPECT_EQ(glyph->backOffset, c.back) << static_cast<std::uint32_t>(c.character);
  }
  // A character that is not on the sheet has no glyph, and glyph returns null for it.
  EXPECT_EQ(font->glyph(U'€'), nullptr);
  Fonts::jaggedDreams.reset();
  orvane::AssetManager::images = saved;
}

}  // namespace
