#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "orvane/BitmapFont.h"
#include "orvane/BitmapFontEntity.h"
#include "support/GridFont.h"

namespace orvane {
namespace {

using Lines = std::vector<std::int32_t>;

// The fixture font: 8 by 8 cells; A and B advance 5, a to d 4, the space 3;
// every front offset is 1.
class BitmapFontEntityTest : public testing::Test {
 protected:
  std::shared_ptr<BitmapFontEntity> entity(std::u32string text, TextAlignment alignment = TextAlignment::LEFT) {
    return std::make_shared<BitmapFontEntity>(font, std::move(text), Color(0xFFFFFFFFu), alignment);
  }
  static double quadX(const BitmapFontEntity& e, int q) { return (*e.mesh->getVertices())[q * 18]; }
  static double quadY(const BitmapFontEntity& e, int q) { return (*e.mesh->getVertices())[q * 18 + 1]; }
  static std::vector<double> firstXs(const BitmapFontEntity& e) {
    std::vector<double> xs;
    for (int q = 0; q < e.numQuads; ++q) xs.push_back(quadX(e, q));
    return xs;
  }

  std::shared_ptr<BitmapFont> font = test::gridFont();
};

using Box = std::array<double, 4>;  // x, y, width, height

// ------------------------------------------------------------------- layout

TEST_F(BitmapFontEntityTest, ALineOfTwoLettersGetsTwoQuadsFromTheirCells) {
  auto ab = entity(U"AB");
  ASSERT_EQ(ab->numQuads, 2);
  EXPECT_EQ(firstXs(*ab), (std::vector<double>{-1, 4}));
  EXPECT_EQ(quadY(*ab, 1), 0);
  EXPECT_EQ(ab->lines, (Lines{0, 3}));
  EXPECT_EQ(ab->calculatedWidth, 10);
  EXPECT_EQ(ab->calculatedHeight, 16) << "two line heights: the closing entry counts as a line";
  // B's quad samples B's cell, less a hundredth of a pixel down and one
  // pixel and a hundredth across, at the cell's size.
  const pieces::Floats& clip = *ab->clip;
  EXPECT_EQ(clip[24 + 0], 8);
  EXPECT_EQ(clip[24 + 1], 0);
  EXPECT_DOUBLE_EQ(clip[24 + 2], 6.99);
  EXPECT_DOUBLE_EQ(clip[24 + 3], 7.99);
  EXPECT_DOUBLE_EQ((*ab->mesh->getVertices())[18 + 15], 4 + 6.99) << "the quad has the clip's size";
  EXPECT_EQ(ab->glyphAtQuad, (std::vector<char32_t>{U'A', U'B'}));
  EXPECT_TRUE(ab->isTransparent);
}

TEST_F(BitmapFontEntityTest, PasswordTextDrawsOneStarPerCharacterOnOneLine) {
  auto secret = entity(U"");
  secret->isPassword = true;
  secret->setText(U"a\nc");
  EXPECT_EQ(secret->lines, (Lines{0}));
  EXPECT_EQ(secret->calculatedHeight, 8);
  ASSERT_EQ(secret->numQuads, 3);
  EXPECT_EQ(secret->glyphAtQuad, (std::vector<char32_t>(3, U'*')));
  EXPECT_EQ((*secret->clip)[2 * 24 + 1], 88) << "the star's cell, row 11";
  EXPECT_EQ(firstXs(*secret), (std::vector<double>{-1, 3, 7}));
  for (int i : {0, 1, 2, 3}) EXPECT_EQ(secret->getNextNewline(i), 3);
  EXPECT_EQ(secret->nextWordBoundary(0), 3);
  EXPECT_EQ(secret->previousWordBoundary(3), 0);
}

TEST_F(BitmapFontEntityTest, CharactersWithoutAGlyphTakeNoQuadAndDoNotMoveThePen) {
  auto e = entity(U"A\u20ACB\r");
  ASSERT_EQ(e->numQuads, 2);
  EXPECT_EQ(firstXs(*e), (std::vector<double>{-1, 4}));
  EXPECT_EQ(e->charToQuad[1], 1) << "the euro sign maps to the quad B gets";
  EXPECT_EQ(e->charToQuad[2], 1);
}

TEST_F(BitmapFontEntityTest, LineTablesWithoutWrapping) {
  struct Case {
    std::u32string text;
    Lines lines;
  };
  const Case cases[] = {
      {U"", {0, 1}},          {U"AB", {0, 3}},           {U"AB\n", {0, 3, 4}},
      {U"AB\nBA", {0, 3, 6}}, {U"A\r\nB", {0, 2, 3, 5}},  // CR LF makes an empty paragraph
      {U"A\rB", {0, 2, 4}},
  };
  for (const Case& c : cases) {
    auto e = entity(c.text);
    EXPECT_EQ(e->lines, c.lines) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(e->calculatedHeight, 8 * static_cast<int>(c.lines.size()));
  }
  auto two = entity(U"AB\nA");
  EXPECT_EQ(quadY(*two, 2), 8);
  EXPECT_EQ(quadX(*two, 2), -1) << "each line starts at the left";
}

TEST_F(BitmapFontEntityTest, WrappingBreaksAfterTheLastSpaceThatFits) {
  struct Case {
    std::u32string text;
    std::int32_t width;
    Lines lines;
  };
  const Case cases[] = {
      // Each line but the last keeps the space it breaks at.
      {U"AB AB AB", 15, {0, 3, 6, 8}},
      // The space is the first character that does not fit, so it is no
      // break: "AB", " A", "B".
      {U"AB AB", 12, {0, 2, 4, 5}},
      // No space at all: cut where the width runs out; a line holds at least
      // one character.
      {U"AAAA", 11, {0, 2, 4}},
      {U"AB", 3, {0, 1, 2}},
      // Paragraphs wrap on their own, each keeping its line feed.
      {U"AB AB\nAB", 15, {0, 3, 6, 8}},
      {U"", 15, {0}},
  };
  for (const Case& c : cases) {
    auto e = entity(c.text);
    e->maxLineWidth = c.width;
    e->create();
    EXPECT_EQ(e->lines, c.lines) << std::string(c.text.begin(), c.text.end()) << " at " << c.width;
  }
  auto wrapped = entity(U"");
  wrapped->maxLineWidth = 12;
  wrapped->setText(U"AB AB");
  // The second line is the space and A: the space's quad at the line start.
  EXPECT_EQ(quadX(*wrapped, 2), -1);
  EXPECT_EQ(quadY(*wrapped, 2), 8);
  EXPECT_EQ(quadX(*wrapped, 3), 2);
  EXPECT_EQ(wrapped->calculatedWidth, 10);
}

TEST_F(BitmapFontEntityTest, CentredLinesAreMeasuredWithoutTrailingSpacesBeforeABreak) {
  auto twoLines = entity(U"AB \nAB", TextAlignment::CENTER);
  EXPECT_EQ(quadX(*twoLines, 0), -6);
  EXPECT_EQ(quadX(*twoLines, 3), -6) << "second line";
  EXPECT_EQ(twoLines->calculatedWidth, 13) << "the width leaves the offset out";
  // The last line of unwrapped text is measured with its space: −floor(13 / 2).
  auto oneLine = entity(U"AB ", TextAlignment::CENTER);
  EXPECT_EQ(quadX(*oneLine, 0), -7);
  // Right alignment is laid out as left.
  EXPECT_EQ(quadX(*entity(U"AB", TextAlignment::RIGHT), 0), -1);
  auto spaces = entity(U"  \nA", TextAlignment::CENTER);
  EXPECT_EQ(quadX(*spaces, 0), -4) << "a line of spaces is measured whole";
}

TEST_F(BitmapFontEntityTest, InsertTextReplacesARangeAndTheLayoutFollows) {
  auto e = entity(U"ABC");
  e->insertText(U"ba", 1, -1);
  EXPECT_EQ(e->text, U"Aba");
  e->insertText(U"c");
  EXPECT_EQ(e->text, U"Abac");
  e->insertText(std::string_view("B"), 0, 2);
  EXPECT_EQ(e->text, U"Bac");
  e->insertText(U"", 9, 1);
  EXPECT_EQ(e->text, U"Bac") << "an index past the end appends nothing";
  ASSERT_EQ(e->numQuads, 3);
  EXPECT_EQ(firstXs(*e), (std::vector<double>{-1, 4, 8}));
  EXPECT_EQ(e->utf8Text(), "Bac");
}

TEST_F(BitmapFontEntityTest, AShorterTextReusesTheSlotsAndBlanksTheRest) {
  auto e = entity(U"ABAB");
  e->setText(U"B");
  EXPECT_EQ(e->numQuads, 1);
  EXPECT_EQ(e->size, 4);
  const pieces::Floats& v = *e->mesh->getVertices();
  for (int i = 18; i < 4 * 18; ++i) EXPECT_EQ(v[i], 0) << i;
}

// Password text keeps the quads before an edit; the result must equal a
// layout from scratch.
TEST_F(BitmapFontEntityTest, EditingPasswordTextKeepsTheLayoutOfAFullPass) {
  auto edited = entity(U"");
  edited->isPassword = true;
  edited->setText(U"abcdef");
  edited->insertText(U"XY", 3);
  edited->insertText(U"", 4, 2);
  edited->insertText(U"zz");
  edited->insertText(U"", 6, -1);
  auto fresh = entity(U"");
  fresh->isPassword = true;
  fresh->setText(edited->text);
  EXPECT_EQ(edited->text, U"abcXef");
  EXPECT_EQ(edited->numQuads, fresh->numQuads);
  EXPECT_EQ(firstXs(*edited), firstXs(*fresh));
  EXPECT_EQ(edited->charToQuad, fresh->charToQuad);
  EXPECT_EQ(edited->calculatedWidth, fresh->calculatedWidth);
}

// ------------------------------------------------------------------- queries

TEST_F(BitmapFontEntityTest, CharacterRectanglesOfLettersAndCarets) {
  auto ab = entity(U"AB");
  EXPECT_EQ(ab->characterRectangle(0).toArray(), (Box{-1, 0, 5, 8}));
  EXPECT_EQ(ab->characterRectangle(1).toArray(), (Box{4, 0, 5, 8}));
  EXPECT_EQ(ab->characterRectangle(2).toArray(), (Box{9, 0, 0, 8}));
  EXPECT_EQ(ab->characterRectangle(7).toArray(), (Box{9, 0, 0, 8}));
  EXPECT_EQ(ab->characterRectangle(-3).toArray(), (Box{-1, 0, 5, 8}));

  auto broken = entity(U"AB\n");
  EXPECT_EQ(broken->characterRectangle(2).toArray(), (Box{9, 0, 0, 8})) << "the line break after B";
  EXPECT_EQ(broken->characterRectangle(3).toArray(), (Box{0, 8, 0, 8})) << "after the break";
  auto blank = entity(U"AB\n\nA");
  EXPECT_EQ(blank->characterRectangle(3).toArray(), (Box{0, 8, 0, 8})) << "a break on an empty line";
  auto unknown = entity(U"A\u20AC");
  EXPECT_EQ(unknown->characterRectangle(1).toArray(), (Box{4, 0, 0, 8})) << "a character without a quad";

  EXPECT_EQ(entity(U"")->characterRectangle(0).toArray(), (Box{0, 0, 0, 8}));
  EXPECT_EQ(entity(U"\n\n")->characterRectangle(5).toArray(), (Box{0, 16, 0, 8}));
  // A text that starts with a line break has its first caret at the left
  // edge, as an empty line's caret is.
  EXPECT_EQ(entity(U"\nAB")->characterRectangle(0).toArray(), (Box{0, 0, 0, 8}));
}

TEST_F(BitmapFontEntityTest, IndexAtPointFindsTheNearestCaretAndStaysInsideTheText) {
  auto ab = entity(U"AB");
  struct Case {
    double x, y;
    std::int32_t index;
  };
  const Case cases[] = {
      {-20, 0, 0},
      {0.9, 3, 0},
      {1, 3, 1},
      {5.9, 3, 1},
      {6, 3, 2},
      {8.9, 7, 2},
      // Right of the text: the closing entry of the line table lies one past
      // the end; the caret stops at the end.
      {9, 0, 2},
      {500, 0, 2},
      {4, -1, 0},  // above the first line
      {4, 8, 2},   // on the closing entry's line
      {4, 90, 2},  // below every line
  };
  for (const Case& c : cases) EXPECT_EQ(ab->indexAtPoint(Point(c.x, c.y)), c.index) << c.x << ", " << c.y;

  auto lines = entity(U"AB\nBA B");
  EXPECT_EQ(lines->indexAtPoint(Point(40, 0)), 2) << "before the line break";
  EXPECT_EQ(lines->indexAtPoint(Point(0, 9)), 3);
  EXPECT_EQ(lines->indexAtPoint(Point(40, 9)), 7);
  EXPECT_EQ(entity(U"")->indexAtPoint(Point(40, 9)), 0);

  auto wrapped = entity(U"");
  wrapped->maxLineWidth = 15;
  wrapped->setText(U"AB AB AB");
  EXPECT_EQ(wrapped->indexAtPoint(Point(40, 1)), 2) << "before the space the line breaks at";
  EXPECT_EQ(wrapped->indexAtPoint(Point(40, 17)), 8);
}

TEST_F(BitmapFontEntityTest, LineQueries) {
  auto broken = entity(U"AB\n");
  EXPECT_EQ(broken->getLineOfChar(3), 3) << "after a final break: the entry count";
  EXPECT_EQ(broken->getLineOfChar(1), 0);
  EXPECT_EQ(broken->getCharAtLine(1), 3);
  EXPECT_EQ(broken->getCharAtLine(-4), 0);
  EXPECT_EQ(broken->getCharAtLine(9), 3);
  EXPECT_EQ(broken->getPreviousNewline(3), 3);

  auto text = entity(U"AB\nBA\nA");
  EXPECT_EQ(text->getLineOfChar(4), 1);
  EXPECT_EQ(text->getLineOfChar(7), 2);
  EXPECT_EQ(text->getNextNewline(0), 2);
  EXPECT_EQ(text->getNextNewline(3), 5);
  EXPECT_EQ(text->getNextNewline(6), 7);
  EXPECT_EQ(text->getPreviousNewline(4), 2);
  EXPECT_EQ(text->getPreviousNewline(1), 0);
  EXPECT_EQ(text->getPreviousNewline(99), 5);
}

TEST_F(BitmapFontEntityTest, WordBoundariesSkipTheNearestOneAndStayInsideTheText) {
  auto e = entity(U"ab cd");
  EXPECT_EQ(e->nextWordBoundary(0), 2);
  // No boundary ahead of the second word: the end of the text (one past it
  // would let a caret or a double click select past the end).
  EXPECT_EQ(e->nextWordBoundary(2), 5);
  EXPECT_EQ(e->nextWordBoundary(4), 5);
  EXPECT_EQ(e->nextWordBoundary(-1), 0);
  EXPECT_EQ(e->previousWordBoundary(5), 2);
  EXPECT_EQ(e->previousWordBoundary(3), 0) << "the boundary at 2 is the nearest and skipped";
  EXPECT_EQ(e->previousWordBoundary(1), 0);

  auto words = entity(U"a_b1;cd");
  EXPECT_EQ(words->nextWordBoundary(0), 4) << "underscores and digits are word characters";
  EXPECT_EQ(words->previousWordBoundary(7), 4);
  // A window's end is no boundary, and "$" also stands before a final line
  // feed: a word followed by a line break ends no word there.
  auto broken = entity(U"ab\ncd");
  EXPECT_EQ(broken->nextWordBoundary(0), 3);
}

TEST_F(BitmapFontEntityTest, WordBoundariesCountCharactersNotBytes) {
  auto accents =
      std::make_shared<BitmapFont>(test::gridFontImage(), std::nullopt, "ABCDEFGH\n\xC3\xA9\xC3\x9F \xE2\x84\xA2");
  auto e = std::make_shared<BitmapFontEntity>(accents, std::string_view("AB \xC3\xA9 CD"), Color(0xFFFFFFFFu));
  ASSERT_EQ(e->length(), 7);
  EXPECT_EQ(e->nextWordBoundary(0), 2);
  // Without Unicode properties é is no word character: the first boundary
  // after the space is before C.
  EXPECT_EQ(e->nextWordBoundary(2), 5);
  EXPECT_EQ(e->previousWordBoundary(7), 2);
}

TEST_F(BitmapFontEntityTest, TheMaskIsAUniformTheFontProgramReads) {
  auto e = entity(U"AB");
  EXPECT_EQ(*e->uniforms.find("mask"), (std::vector<double>{-1, -1, -1, -1}));
  e->set_mask(Rectangle(2, 3, 4, 5));
  EXPECT_EQ(*e->uniforms.find("mask"), (std::vector<double>{2, 3, 4, 5}));
  ASSERT_TRUE(e->get_mask());
  e->set_mask(std::nullopt);
  EXPECT_FALSE(e->get_mask());
  EXPECT_EQ(*e->uniforms.find("mask"), (std::vector<double>{-1, -1, -1, -1}));
  EXPECT_EQ(*e->uniforms.find("color"), (std::vector<double>{1, 1, 1, 1}));
}

}  // namespace
}  // namespace orvane
