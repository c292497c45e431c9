#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "orvane/BitmapFont.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/Image.h"
#include "orvane/platform/Png.h"
#include "support/GridFont.h"

namespace orvane {
namespace {

using pieces::BitmapFontGlyph;

// ------------------------------------------------------------ default order

TEST(BitmapFont, TheDefaultOrderCutsTheSheetIntoEightByEightCells) {
  BitmapFont font(test::gridFontImage());
  EXPECT_EQ(font.width, 8);
  EXPECT_EQ(font.height, 8);
  EXPECT_EQ(font.defaultKerning, 8);
  // 112 places: the 18 spaces share one glyph.
  EXPECT_EQ(font.glyphs.size(), 95u);

  struct Case {
    char32_t character;
    int x, y, advance;
  };
  const Case cases[] = {
      {U'A', 0, 0, 5},   {U'H', 56, 0, 5}, {U'I', 0, 8, 4},    {U'J', 8, 8, 5},   {U'Q', 0, 16, 5},
      {U'Z', 8, 24, 4},  {U'a', 0, 32, 4}, {U'i', 0, 40, 2},   {U'z', 8, 56, 4},  {U'0', 0, 64, 4},
      {U'9', 8, 72, 5},  {U'~', 0, 80, 7}, {U'!', 8, 80, 2},   {U'&', 56, 80, 5}, {U'*', 0, 88, 4},
      {U'[', 56, 88, 3}, {U']', 0, 96, 3}, {U'\'', 56, 96, 2}, {U'"', 0, 104, 4}, {U'`', 56, 104, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c.character));
    const BitmapFontGlyph* g = font.glyph(c.character);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->glyph, c.character);
    EXPECT_EQ(g->x, c.x);
    EXPECT_EQ(g->y, c.y);
    EXPECT_EQ(g->frontOffset, 1);
    EXPECT_EQ(g->backOffset, c.advance);
  }
}

TEST(BitmapFont, TheDefaultStringsHold112CharactersAndTheirDigits) {
  EXPECT_EQ(BitmapFont::defaultCharacters.size(), 112u);
  EXPECT_EQ(BitmapFont::defaultWidths,
            "3343443343442333333432244455555544444444664524444544442444555555444344343355555516322443455344455446456646"
            "644345");
  EXPECT_EQ(BitmapFont::defaultCharacters.substr(80, 32), "~!@#$%^&*()_-+=[]{}|\\;:'\",.<>?/`");
}

TEST(BitmapFont, TheSpaceTakesTheCellOfTheFirstSpace) {
  BitmapFont font(test::gridFontImage());
  const BitmapFontGlyph* space = font.glyph(U' ');
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->x, 16);
  EXPECT_EQ(space->y, 24);
  EXPECT_EQ(space->backOffset, 3);
}

TEST(BitmapFont, ALineFeedStartsTheNextRowAndCountsAsAPlaceForTheDigits) {
  // The sixth character, after the line feed, reads the seventh digit.
  BitmapFont font(std::make_shared<Image>(64, 128), "1234507", "ABCDE\nF");
  ASSERT_NE(font.glyph(U'F'), nullptr);
  EXPECT_EQ(font.glyph(U'F')->x, 0);
  EXPECT_EQ(font.glyph(U'F')->y, 8);
  EXPECT_EQ(font.glyph(U'F')->backOffset, 8 - 7);
  EXPECT_EQ(font.glyph(U'E')->x, 32);
  EXPECT_EQ(font.glyph(U'\n'), nullptr);
}

TEST(BitmapFont, TheGridWrapsDuplicatesKeepTheirFirstCellAndMissingDigitsCountZero) {
  BitmapFont font(std::make_shared<Image>(20, 30), "1x", "ABAC", 3, 2);
  EXPECT_EQ(font.width, 10);
  EXPECT_EQ(font.height, 10);
  EXPECT_EQ(font.glyph(U'A')->backOffset, 9);
  EXPECT_EQ(font.glyph(U'A')->y, 0) << "the second A only fills a cell";
  EXPECT_EQ(font.glyph(U'B')->backOffset, 10) << "a non-digit counts as 0";
  EXPECT_EQ(font.glyph(U'C')->x, 10);
  EXPECT_EQ(font.glyph(U'C')->y, 10) << "after the duplicate that wrapped to the second row";
  EXPECT_EQ(font.glyph(U'C')->backOffset, 10) << "past the end of the digits";
}

TEST(BitmapFont, AnImageNarrowerThanTheColumnsGivesCellsOfWidthZero) {
  BitmapFont font(std::make_shared<Image>(5, 128));
  EXPECT_EQ(font.width, 0);
  EXPECT_EQ(font.glyph(U'B')->x, 0);
  EXPECT_EQ(font.glyph(U'B')->backOffset, -3);
  BitmapFont noGrid(std::make_shared<Image>(64, 128), std::nullopt, std::nullopt, 0, 0);
  EXPECT_EQ(noGrid.width, 0);
  EXPECT_EQ(noGrid.height, 0);
}

TEST(BitmapFont, CleanTextKeepsDrawableCharactersAndLineBreaks) {
  BitmapFont font(test::gridFontImage());
  EXPECT_EQ(font.cleanText(U"A\r\nb"), U"A\r\nb");
  EXPECT_EQ(font.cleanText(std::string_view("A\u20ACB")), "AB") << "the euro sign has no glyph";
  EXPECT_EQ(font.cleanText(std::string_view("\tx\xFFy")), "xy") << "a tab and a broken byte go";
}

TEST(BitmapFont, CharactersBeyondAsciiAreCutByCodePoint) {
  // Two-, three-byte and four-byte characters each take one place and one digit.
  BitmapFont font(std::make_shared<Image>(40, 10), "12345", "A\xC3\xA9\xE2\x84\xA2\xF0\x9F\x99\x82Z", 1, 5);
  ASSERT_EQ(font.glyphs.size(), 5u);
  EXPECT_EQ(font.glyph(U'\u00E9')->x, 8);
  EXPECT_EQ(font.glyph(U'\u2122')->backOffset, 8 - 3);
  EXPECT_EQ(font.glyph(U'\U0001F642')->x, 24);
  EXPECT_EQ(font.glyph(U'Z')->backOffset, 8 - 5);
  EXPECT_EQ(font.cleanText(std::string_view("\xC3\xA9x\xE2\x84\xA2")), "\xC3\xA9\xE2\x84\xA2");
}

// ------------------------------------------------------------ what can show

// The grid font: cells of 8 by 8, A and B advance 5, a to d 4, the space 3,
// every front offset 1.
TEST(BitmapFont, TheVisiblePartKeepsEachLineUpToACellPastTheWidthAndTheLinesThatStartInTheBox) {
  BitmapFont font(test::gridFontImage());
  struct Case {
    std::string text;
    double width, height;
    std::string shown;
  } cases[] = {
      {"AB\nab cd", 100, 100, "AB\nab cd"},
      {"", 100, 100, ""},
      // Pens 0, 5, 10 and 15 are within a cell past 10; 20 is not.
      {"AAAAAAAA", 10, 8, "AAAA"},
      {"AAAAAAAA\nAB\nAAAAAAAAAAAA", 10, 24, "AAAA\nAB\nAAAA"},
      // Lines start at 0, 8 and 16: a box 10 high shows two, 8 high one.
      {"A\nB\nC", 100, 10, "A\nB"},
      {"A\nB\nC", 100, 8, "A"},
      {"A\r\nB", 100, 24, "A\r\nB"},
      {"A\r\nB", 100, 16, "A\r"},
      {"\n\n\nA", 100, 16, "\n"},
      // Nothing shows of what the font cannot draw: the euro sign, a tab, a
      // broken byte.
      {"A\u20AC\tB\xFF" "b", 100, 8, "ABb"},
      {"AAAAAAAA\u20AC\u20AC\nb", 10, 16, "AAAA\nb"},
      {"AB", 0, 8, ""},
      {"AB", 8, 0, ""},
      {"AB", -1, 8, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(font.visiblePart(c.text, c.width, c.height), c.shown)
        << "\"" << c.text << "\" in " << c.width << " by " << c.height;
  }
}

// Laid out, the part shows in the box just what the whole text shows there.
TEST(BitmapFont, TheVisiblePartDrawsInItsBoxWhatTheWholeTextDraws) {
  auto font = test::gridFont();
  // A front offset as the game's "j" has: the quad starts left of its pen.
  font->glyph(U'b')->frontOffset = 7;
  struct Drawn {
    double x, y;
    char32_t glyph;
    bool operator==(const Drawn&) const = default;
  };
  auto drawnIn = [&](const std::string& text, double width, double height) {
    BitmapFontEntity entity(font, std::string_view(text), Color(0xFFFFFFFFu));
    const pieces::Floats& vertices = *entity.mesh->getVertices();
    std::vector<Drawn> drawn;
    for (std::int32_t q = 0; q < entity.numQuads; ++q) {
      const auto at = static_cast<std::size_t>(q) * 18;
      const double left = vertices[at], top = vertices[at + 1], right = vertices[at + 15], bottom = vertices[at + 16];
      if (left < width && right > 0 && top < height && bottom > 0) {
        drawn.push_back({left, top, entity.glyphAtQuad[static_cast<std::size_t>(q)]});
      }
    }
    return drawn;
  };
  std::string mixed;
  for (int i = 0; i < 40; ++i) {
    mixed += std::string(static_cast<std::size_t>(i % 7), 'b') + "aB \u20AC" + (i % 3 ? "" : "\n");
  }
  const std::string texts[] = {
      std::string(100, 'A'),
      "ab ab ab ab ab ab ab ab ab ab\nAB",
      "\n\nAAAAAAAAAAAAAAAAAAAAAAAA\rbbbbbbbbbbbbbbbbbbbb\n\u20AC\u20ACAAAAAAAAAAAA",
      mixed,
  };
  const double boxes[][2] = {{10, 8}, {37, 20}, {64, 33}, {1, 1}, {200, 80}};
  for (const std::string& text : texts) {
    for (const auto& box : boxes) {
      const std::string part = font->visiblePart(text, box[0], box[1]);
      EXPECT_EQ(drawnIn(part, box[0], box[1]), drawnIn(text, box[0], box[1]))
          << "\"" << text << "\" in " << box[0] << " by " << box[1];
      EXPECT_LE(part.size(), text.size());
    }
  }
}

// A name of any length from an edited file: what is kept follows the box.
TEST(BitmapFont, TheVisiblePartOfAnyLengthOfTextIsWhatFits) {
  BitmapFont font(test::gridFontImage());
  EXPECT_EQ(font.visiblePart(std::string(10'000'000, 'A'), 10, 8), "AAAA");
  std::string manyLines;
  for (int i = 0; i < 100'000; ++i) manyLines += "AB\n";
  EXPECT_EQ(font.visiblePart(manyLines, 100, 80), "AB\nAB\nAB\nAB\nAB\nAB\nAB\nAB\nAB\nAB");
  std::string longLines;
  for (int i = 0; i < 3; ++i) longLines += std::string(1'000'000, 'a') + "\r" + std::string(1'000'000, '\t');
  EXPECT_EQ(font.visiblePart(longLines, 20, 100), "aaaaaaa\r\r\r")
      << "each line cut; a run the font cannot draw counts as characters of its line";
}

// ------------------------------------------------------------ the game font

// The game cuts its sheet in 16 columns and 14 rows from rows of characters
// joined by line feeds (one row empty), seeds the advances with the default
// digits and then sets its own advances and the "j" front offset.
TEST(BitmapFont, TheGameSheetCutsByRowsOfSixteenWithAnEmptyRow) {
  std::ifstream file(std::string(STONEWICK_SOURCE_DIR) + "/assets/images/font_jagged_dreams.png", std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  auto sheetSize = platform::Png::readSize(bytes);
  ASSERT_TRUE(sheetSize);
  const char* rows[] = {
      "ABCDEFGHIJKLMNOP",   "QRSTUVWXYZ ",      "abcdefghijklmnop",
      "qrstuvwxyz",         "0123456789",       "~!@#$%^&*()_-+=[",
      "]{}|\\;:'\",.<>?/`", "\u2122",           "",
      "ÄÁÀÃÂÅÆÇŒßËÉÈẼÊÏ",   "ÍÌĨÎÑÖÓÒÕÔØÜÚÙŨÛ", "Ÿ",
      "äáàãâåæçëéèẽêïíì",   "ĩîñöóòõôøœüúùũûÿ",
  };
  std::string characters;
  for (std::size_t r = 0; r < std::size(rows); ++r) characters += (r ? "\n" : "") + std::string(rows[r]);
  BitmapFont font(std::make_shared<Image>(sheetSize->width, sheetSize->height), std::nullopt, characters, 14, 16);
  ASSERT_EQ(font.glyphs.size(), 161u);
  const int w = font.width, h = font.height;
  EXPECT_EQ(font.glyph(U' ')->x, 10 * w);
  EXPECT_EQ(font.glyph(U'\u2122')->y, 7 * h);
  EXPECT_EQ(font.glyph(U'Ä')->x, 0);
  EXPECT_EQ(font.glyph(U'Ä')->y, 9 * h);
  EXPECT_EQ(font.glyph(U'ÿ')->x, 15 * w);
  EXPECT_EQ(font.glyph(U'ÿ')->y, 13 * h);
  // The game's own advances replace the seeds in place.
  font.glyph(U'j')->frontOffset = 7;
  font.glyph(U'j')->backOffset = 8;
  EXPECT_EQ(font.glyph(U'j')->frontOffset, 7);
  EXPECT_EQ(font.glyph(U'j')->backOffset, 8);
  EXPECT_EQ(font.cleanText(std::string_view("Zoë ™ €")), "Zoë ™ ");
}

}  // namespace
}  // namespace orvane
