// The text field's editing model: cursors, insertion under the filter and
// the length limit, deletion and scrolling. Input through the engine's
// events is tested in InputFieldInputTest.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvane/BitmapFont.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/InputField.h"
#include "orvane/QuadPoolEntity.h"
#include "support/GridFont.h"

namespace orvane {
namespace {

// The fixture font: 8 by 8 cells; A and B advance 5, a to d 4, the space 3.
class InputFieldTest : public testing::Test {
 protected:
  // The text is on layer 4, so tests can check that the caret and the selection sit one layer
  // above it.
  std::unique_ptr<InputField> field(std::u32string text, double width = 200) {
    auto entity = std::make_shared<BitmapFontEntity>(font, std::move(text), Color(0xFFFFFFFFu));
    entity->layer = 4;
    return std::make_unique<InputField>(entity, Point(width, 8));
  }
  static std::pair<int, int> range(const InputField& f) {
    EXPECT_EQ(f.cursors.size(), 1u);
    return {f.cursors.front().start, f.cursors.front().end};
  }

  std::shared_ptr<BitmapFont> font = test::gridFont();
};

using Range = std::pair<int, int>;

// The caret starts at the text's length (5); text passed to the constructor is not filtered, so
// the line feed stays even in a single-line field. updateLayers puts the caret and selection back
// one above the text after its layer changes (9 to 10).
TEST_F(InputFieldTest, ANewFieldHasACaretAfterItsTextWhichItDoesNotFilter) {
  auto f = field(U"ab\ncd");
  EXPECT_EQ(range(*f), (Range{5, 5}));
  EXPECT_EQ(f->get_text(), "ab\ncd");
  EXPECT_TRUE(f->cursorsDirty);
  EXPECT_EQ(f->cursorEntity->layer, 5);
  EXPECT_EQ(f->selectionEntity->layer, 5);
  EXPECT_TRUE(f->cursorEntity->isTransparent);
  f->textFieldEntity->layer = 9;
  f->updateLayers();
  EXPECT_EQ(f->cursorEntity->layer, 10);
  EXPECT_EQ(f->selectionEntity->layer, 10);
}

// With a limit of 5, only two of the four d's fit after "abc"; selected text is removed before the
// limit is counted, so replacing "ab" in a full "abc" with "ddd" keeps two d's: "ddc".
TEST_F(InputFieldTest, InsertionReplacesTheSelectionAndIsCutToTheLengthLimit) {
  auto f = field(U"abc");
  f->set_maxLength(5);
  f->insertText(U"dddd");
  EXPECT_EQ(f->get_text(), "abcdd");
  EXPECT_EQ(range(*f), (Range{5, 5}));

  f->selectAll();
  f->insertText(U"ab");
  EXPECT_EQ(f->get_text(), "ab") << "a selection makes room";
  EXPECT_EQ(range(*f), (Range{2, 2}));

  auto full = field(U"abc");
  full->set_maxLength(3);
  full->setSelection(1, 1);
  // In a full field the insertion is dropped and the caret stays at 1.
  full->insertText(U"d");
  EXPECT_EQ(full->get_text(), "abc");
  EXPECT_EQ(range(*full), (Range{1, 1}));
  full->setSelection(0, 2);
  full->insertText(U"ddd");
  EXPECT_EQ(full->get_text(), "ddc");
}

// The allowed characters form a character class: "a-c" keeps "bc" from "Abcd1", appended at the
// end after clearCursors. cleanText runs the same filter without changing the field. An empty
// class removes the filter, and a multiline field then keeps CR and LF.
TEST_F(InputFieldTest, InsertedTextIsFilteredByTheFontAndTheAllowedCharacters) {
  auto f = field(U"");
  f->insertText(std::string_view("a\r\nb\u20ACc"));
  EXPECT_EQ(f->get_text(), "abc") << "a single-line field drops line breaks; the font drops the euro sign";

  f->set_allowedCharacters("a-c");
  f->clearCursors();
  f->insertText(U"Abcd1");
  EXPECT_EQ(f->get_text(), "abcbc");
  EXPECT_EQ(f->cleanText(std::string_view("[cab]")), "cab");

  auto multi = field(U"");
  multi->multiline = true;
  multi->set_allowedCharacters("x");
  multi->set_allowedCharacters("");
  multi->insertText(U"a\r\nb");
  EXPECT_EQ(multi->get_text32(), U"a\r\nb") << "a multiline field keeps every character the font draws";
}

// A new filter cleans the existing text ("a1b2" to "12") and puts the caret at the end; setting
// the same class again leaves the selection as it is.
TEST_F(InputFieldTest, NewAllowedCharactersCleanTheTextAndPutTheCaretAtItsEnd) {
  auto f = field(U"a1b2");
  f->setSelection(0, 1);
  f->set_allowedCharacters("0-9");
  EXPECT_EQ(f->get_text(), "12");
  EXPECT_EQ(range(*f), (Range{2, 2}));
  f->setSelection(0, 1);
  f->set_allowedCharacters("0-9");
  EXPECT_EQ(range(*f), (Range{0, 1})) << "the same value changes nothing";

  // A class that does not compile is refused; the old filter stays.
  EXPECT_THROW(f->set_allowedCharacters("\\"), RegexError);
  EXPECT_EQ(f->get_allowedCharacters(), "0-9");
  f->setSelection(0, 0);
  f->insertText(U"x3");
  EXPECT_EQ(f->get_text(), "312");
}

// A lower limit cuts the text and puts the caret at its new end; −1 removes the limit but does not
// bring back what was cut.
TEST_F(InputFieldTest, ALowerLengthLimitCutsTheText) {
  auto f = field(U"abcdA");
  f->set_maxLength(2);
  EXPECT_EQ(f->get_text(), "ab");
  EXPECT_EQ(range(*f), (Range{2, 2}));
  f->set_maxLength(-1);
  EXPECT_EQ(f->get_text(), "ab");
  EXPECT_EQ(f->get_maxLength(), -1);
  f->insertText(U"cdcdcd");
  EXPECT_EQ(f->get_text(), "abcdcdcd") << "no limit";
}

// Backspace at 0 and Delete at the end do nothing; with a selection, either key removes only the
// selected characters whatever its direction, e.g. (4, 1) of "abcdab" removes "bcd".
TEST_F(InputFieldTest, DeletionBackwardsAndForwards) {
  auto f = field(U"abcd");
  f->setSelection(0, 0);
  f->deleteBackwards();
  EXPECT_EQ(f->get_text(), "abcd") << "Backspace at the start";
  f->setSelection(4, 4);
  f->deleteForwards();
  EXPECT_EQ(f->get_text(), "abcd") << "Delete at the end";
  f->deleteBackwards();
  EXPECT_EQ(f->get_text(), "abc");
  EXPECT_EQ(range(*f), (Range{3, 3}));
  f->setSelection(1, 1);
  f->deleteForwards();
  EXPECT_EQ(f->get_text(), "ac");
  EXPECT_EQ(range(*f), (Range{1, 1}));
  // Second argument set: a cut, which with nothing selected removes nothing.
  f->deleteBackwards(false, true);
  EXPECT_EQ(f->get_text(), "ac") << "a cut with nothing selected";

  auto sel = field(U"abcdab");
  sel->setSelection(4, 1);
  sel->deleteBackwards();
  EXPECT_EQ(sel->get_text(), "aab") << "only the selection goes";
  EXPECT_EQ(range(*sel), (Range{1, 1}));
  sel->setSelection(3, 1);
  sel->deleteForwards();
  EXPECT_EQ(sel->get_text(), "a");
}

// Word deletion from the end of "abc dab" removes "dab", then the whole "abc "; forward from 0 it
// removes "abc", then " dab" up to the end.
TEST_F(InputFieldTest, DeletionByWord) {
  auto f = field(U"abc dab");
  f->deleteBackwards(true);
  EXPECT_EQ(f->get_text(), "abc ");
  f->deleteBackwards(true);
  EXPECT_EQ(f->get_text(), "") << "from just after the space the nearest boundary is skipped";
  auto g = field(U"abc dab");
  g->setSelection(0, 0);
  g->deleteForwards(true);
  EXPECT_EQ(g->get_text(), " dab");
  g->deleteForwards(true);
  EXPECT_EQ(g->get_text(), "") << "no boundary ahead: to the end";
}

// A plain move collapses a selection toward its start or end by direction and clamps to 0 and the
// text's length; moveSelections moves only the end.
TEST_F(InputFieldTest, MovingCursorsAndSelections) {
  auto f = field(U"abcdab");
  f->setSelection(2, 5);
  f->moveCursors(-1);
  EXPECT_EQ(range(*f), (Range{2, 2})) << "a selection collapses to its start";
  f->setSelection(5, 2);
  f->moveCursors(1);
  EXPECT_EQ(range(*f), (Range{5, 5})) << "and to its end";
  f->setSelection(6, 6);
  f->moveCursors(1);
  EXPECT_EQ(range(*f), (Range{6, 6}));
  f->moveCursors(-100);
  EXPECT_EQ(range(*f), (Range{0, 0}));

  f->setSelection(2, 2);
  f->moveSelections(1);
  EXPECT_EQ(range(*f), (Range{2, 3}));
  f->moveSelections(-2);
  EXPECT_EQ(range(*f), (Range{2, 1}));

  auto words = field(U"ab cd");
  words->setSelection(0, 0);
  words->moveCursors(1, true);
  EXPECT_EQ(range(*words), (Range{2, 2}));
  words->moveCursors(1, true);
  EXPECT_EQ(range(*words), (Range{5, 5}));
  words->moveSelections(-1, true);
  EXPECT_EQ(range(*words), (Range{5, 2}));
  words->cursors.front().anchor = 3;
  words->moveCursors(-1, true);
  EXPECT_FALSE(words->cursors.front().anchor) << "a move drops the column kept by Up and Down";
}

// Cursors at 0, 1 and 4 moved left give 0, 0 and 3; the two at 0 merge into one.
TEST_F(InputFieldTest, CursorsThatComeToCoincideMerge) {
  auto f = field(U"abcd");
  f->cursors = {TextCursor{0, 0, std::nullopt}, TextCursor{1, 1, std::nullopt}, TextCursor{4, 4, std::nullopt}};
  f->moveCursors(-1);
  ASSERT_EQ(f->cursors.size(), 2u);
  EXPECT_EQ(f->cursors[0].end, 0);
  EXPECT_EQ(f->cursors[1].end, 3);
}

// The font's characters are given as UTF-8, so each accented letter is one character: length 4.
// The caret moves from 4 to 3 and Backspace removes ß; with a limit of 4 only one of the two ™
// fits, inserted at 2.
TEST_F(InputFieldTest, CharactersBeyondAsciiAreEditedWholeAndCountOnce) {
  auto accents = std::make_shared<BitmapFont>(test::gridFontImage(), std::nullopt, "AB\xC3\xA9\xC3\x9F\xE2\x84\xA2");
  auto entity = std::make_shared<BitmapFontEntity>(accents, std::string_view("A\u00E9\u00DFB"), Color(0xFFFFFFFFu));
  InputField f(entity, Point(200, 8));
  EXPECT_EQ(f.textLength(), 4);
  f.moveCursors(-1);
  f.deleteBackwards();
  EXPECT_EQ(f.get_text(), "A\u00E9B");
  f.set_maxLength(4);
  f.insertText(std::string_view("\xE2\x84\xA2\xE2\x84\xA2"));
  EXPECT_EQ(f.get_text(), "A\u00E9\u2122B") << "the limit counts characters, not bytes";
  EXPECT_EQ(range(f), (Range{3, 3}));
}

// Eight A's at 5 each are 40 wide; each caret box starts one pixel left of its position, so the
// caret at 3 (x 15) scrolls to 14, and with the caret after the text the scroll is 20.
TEST_F(InputFieldTest, TheScrollKeepsTheCaretInView) {
  // Eight A's are 40 wide in a field 20 wide.
  auto f = field(U"AAAAAAAA", 20);
  EXPECT_EQ(f->scrollPosition.x, 20) << "the caret after the text, its box ending at 39";
  f->setSelection(3, 3);
  EXPECT_EQ(f->scrollPosition.x, 14) << "left of the view: the caret box's left edge";
  f->setSelection(0, 0);
  EXPECT_EQ(f->scrollPosition.x, 0) << "never left of the padding";
  f->setSelection(5, 5);
  EXPECT_EQ(f->scrollPosition.x, 10) << "right of the view: its box's right edge inside";

  // "AB" is 10 wide and fits, so the scroll is minus the left padding; the scrolled field keeps
  // its scroll of 10 when the padding changes.
  auto fits = field(U"AB", 20);
  EXPECT_EQ(fits->scrollPosition.x, 0);
  fits->set_leftScrollPadding(4);
  EXPECT_EQ(fits->scrollPosition.x, -4);
  fits->setSelection(0, 0);
  EXPECT_EQ(fits->scrollPosition.x, -4) << "the whole text fits: the padding";
  f->set_leftScrollPadding(4);
  EXPECT_EQ(f->scrollPosition.x, 10) << "a scrolled field stays where it is";
}

}  // namespace
}  // namespace orvane
