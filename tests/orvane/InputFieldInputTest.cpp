// The text field driven through the engine's input state, as the platform
// drives it: key, text and mouse reports go to the application object, which
// sends the events the field's hooks listen to. The clock is pinned and the
// clipboard is a fake.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "orvane/BitmapFont.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/InputField.h"
#include "orvane/Orvane.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "orvane/platform/Clipboard.h"
#include "orvane/platform/Clock.h"
#include "orvane/platform/MainThreadQueue.h"
#include "support/FakeWindow.h"
#include "support/GridFont.h"

namespace orvane {
namespace {

using platform::Clock;
using platform::MainThreadQueue;
using Range = std::pair<int, int>;

// Modifier bit masks handed to onKeyDown and onKeyUp; tests combine them with | (for example kCtrl
// | kShift), so the field has to test each bit on its own.
constexpr std::int32_t kCtrl = 0x40;
constexpr std::int32_t kMeta = 0x400;
constexpr std::int32_t kShift = 0x1;
// Key code for the right Shift key, pressed with a different modifier bit from kShift, to show
// that only InputField::kLeftShift turns a press into a selection.
constexpr std::int32_t kRightShiftKey = 0x400000E5;

// Clipboard double that keeps the text in memory and counts setText calls, so "nothing copied"
// shows as sets staying 0 while text still holds the value put there beforehand.
class FakeClipboard : public platform::Clipboard {
 public:
  std::string getText() override { return text; }
  bool setText(const std::string& value) override {
    text = value;
    ++sets;
    return true;
  }
  std::string text;
  int sets = 0;
};

// A 900 by 360 scene shown at scale 1 in a window of the same size, so mouse
// reports are scene pixels. Fields sit at (100, 50); in the fixture font a to
// d advance 4 and the space 3, so in "ab cd ab" the caret positions lie at
// x −1, 3, 7, 10, 14, 18, 21, 25 and 29 and the middles of the characters at
// 1, 5, 8, 12, 16, 19, 23 and 27.
class InputFieldInputTest : public testing::Test {
 protected:
  void SetUp() override {
    app.setWindow(&window);
    app.scene->setDimensions(900, 360, true);
    // With 60 frames per second and the tick at 100, the blink test expects the caret shown for
    // ticks 100 to 129 and hidden for 130 to 159.
    app.calculatedFPS = 60;
    app.tick = 100;
    // setSource returns the source it replaces, which TearDown puts back; the lambda captures
    // this, so it must not outlive the fixture.
    previousClock = Clock::setSource([this] { return now; });
    previousClipboard = platform::Clipboard::install(clipboard);
    // Runs whatever attaching the window queued, so each test starts with an empty main-thread
    // queue.
    drain();
  }
  // The fields go first so the focused one gives up the focus, then the queue is drained while the
  // fake clipboard and pinned clock are still installed; only then are the previous ones restored.
  void TearDown() override {
    a.reset();
    b.reset();
    drain();
    platform::Clipboard::install(previousClipboard);
    Clock::setSource(previousClock);
  }

  // Fields are unfocused, 8 high and placed at (100, 50), so click's y of 53 falls on the line.
  std::unique_ptr<InputField> makeField(std::u32string text, double width = 200) {
    auto entity = std::make_shared<BitmapFontEntity>(font, std::move(text), Color(0xFFFFFFFFu));
    auto field = std::make_unique<InputField>(entity, Point(width, 8));
    field->transform.translate(100, 50, 0);
    return field;
  }
  // Tasks on the main-thread queue, such as switching the window's text input, run only here.
  static void drain() { MainThreadQueue::instance().drain(); }
  // Requires exactly one cursor; start is the fixed end of the selection and end the caret, so (3,
  // 1) is a selection made leftward from 3.
  static Range range(const InputField& f) {
    EXPECT_EQ(f.cursors.size(), 1u);
    return {f.cursors.front().start, f.cursors.front().end};
  }
  // A left press and release at local x on the field's line, `ms` on the clock.
  void click(double localX, std::int32_t ms) {
    // The pinned clock returns now, so ms decides whether presses count as double or triple
    // clicks.
    now = ms;
    // Button 0 is the left press; right (2) and middle (1) are ignored by the field.
    app.onMouseDown(100 + localX, 53, 0);
    app.onMouseUp(100 + localX, 53, 0);
  }
  // A press and a release, so a shortcut counts once; tests that need key repeats call onKeyDown
  // several times themselves.
  void key(std::int32_t code, std::int32_t modifier = 0) {
    app.onKeyDown(code, modifier);
    app.onKeyUp(code, modifier);
  }
  // Whether the field put this entity in the scene's render queue during its last update.
  bool queued(const Scene& scene, const std::shared_ptr<QuadPoolEntity>& entity) const {
    return std::find(scene.renderQueue.begin(), scene.renderQueue.end(), entity) != scene.renderQueue.end();
  }

  // Same size as the scene at scale 1, so mouse reports equal scene pixels.
  test::FakeWindow window{900, 360};
  Orvane app;
  std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
  std::shared_ptr<platform::Clipboard> previousClipboard;
  Clock::Source previousClock;
  std::int32_t now = 1000;
  std::shared_ptr<BitmapFont> font = test::gridFont();
  // Held by the fixture so TearDown can destroy them before draining, and so a test can drop b to
  // check that it releases the focus.
  std::unique_ptr<InputField> a;
  std::unique_ptr<InputField> b;
};

// ------------------------------------------------------------------- focus

TEST_F(InputFieldInputTest, EventsReachOnlyAFocusedFieldAndTheHooksAreRegisteredOnce) {
  // Never focused: typing, Backspace and a press on the field all leave the text and the caret at
  // the end (2) as they were.
  a = makeField(U"ab");
  app.onTextInput("c");
  key(InputField::kBackspace);
  click(1, 1000);
  EXPECT_EQ(a->get_text(), "ab");
  EXPECT_EQ(range(*a), (Range{2, 2}));

  // Focusing again after unfocusing must not add a second listener; otherwise "c" would be typed
  // twice.
  a->set_focused(true);
  a->set_focused(false);
  a->set_focused(true);
  app.onTextInput("c");
  EXPECT_EQ(a->get_text(), "abc") << "typed once, not once per focusing";
  key(InputField::kBackspace);
  EXPECT_EQ(a->get_text(), "ab");
}

// One focus for all fields: focusing b unfocuses a, and typed text reaches only b.
TEST_F(InputFieldInputTest, FocusingOneFieldTakesTheFocusFromTheOther) {
  a = makeField(U"ab");
  b = makeField(U"cd");
  a->set_focused(true);
  b->set_focused(true);
  EXPECT_FALSE(a->get_focused());
  EXPECT_TRUE(b->get_focused());
  EXPECT_EQ(InputField::focus(), b.get());
  app.onTextInput("a");
  EXPECT_EQ(a->get_text(), "ab");
  EXPECT_EQ(b->get_text(), "cda");
  // Destroying the focused field clears InputField::focus(), so no event is sent to a field that
  // no longer exists.
  b.reset();
  EXPECT_EQ(InputField::focus(), nullptr) << "a field that goes gives up the focus";
}

// set_focused only queues the window's text-input switch; it takes effect after drain.
TEST_F(InputFieldInputTest, TextInputFollowsTheFocusAMomentLaterAndEveryActivation) {
  a = makeField(U"ab");
  a->set_focused(true);
  EXPECT_FALSE(window.textInputEnabled()) << "not before the timer runs";
  drain();
  EXPECT_TRUE(window.textInputEnabled());
  a->set_focused(false);
  drain();
  EXPECT_FALSE(window.textInputEnabled());
  a->set_focused(true);
  drain();
  // Activating the window switches text input back on for a focused field after something else
  // turned it off.
  window.setTextInputEnabled(false);
  app.onWindowActivate();
  drain();
  EXPECT_TRUE(window.textInputEnabled());
}

// ------------------------------------------------------------------- typing

TEST_F(InputFieldInputTest, TypedTextIsParsedFilteredAndLimited) {
  // The parser runs before the filter and the limit: "ab\n€ab" becomes "AB\n€AB", the single-line
  // field drops the line feed, the font has no euro sign, and a limit of 3 keeps "ABA".
  a = makeField(U"");
  a->set_focused(true);
  a->customTextInputParser = [](const std::string& text) {
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
  };
  a->set_maxLength(3);
  app.onTextInput("ab\n\u20ACab");
  EXPECT_EQ(a->get_text(), "ABA");

  // A read-only field takes no typed text even with a caret placed.
  a->readonly = true;
  a->setSelection(0, 0);
  app.onTextInput("b");
  EXPECT_EQ(a->get_text(), "ABA");
}

// Return inserts a line feed only in a multiline field whose allowed characters admit "\n".
TEST_F(InputFieldInputTest, ReturnBreaksLinesOnlyInMultilineFields) {
  a = makeField(U"ab");
  a->set_focused(true);
  key(InputField::kReturn);
  EXPECT_EQ(a->get_text(), "ab");
  a->multiline = true;
  a->set_allowedCharacters("a-d\\n");
  key(InputField::kReturn);
  EXPECT_EQ(a->get_text(), "ab\n");
  app.onTextInput("c\r\nd");
  EXPECT_EQ(a->get_text(), "ab\nc\nd") << "a CR LF pair is one line feed";
}

// Backspace acted on the press and both repeats, so "abcdab" lost three characters; Ctrl+A acts
// once per press, so the repeated key-down leaves Left's caret at 0.
TEST_F(InputFieldInputTest, EditingKeysActAtEveryRepeatAndShortcutsOncePerPress) {
  a = makeField(U"abcdab");
  a->set_focused(true);
  for (int i = 0; i < 3; ++i) app.onKeyDown(InputField::kBackspace, 0);  // held: a press and two repeats
  app.onKeyUp(InputField::kBackspace, 0);
  EXPECT_EQ(a->get_text(), "abc");

  app.onKeyDown(InputField::kKeyA, kCtrl);
  EXPECT_EQ(range(*a), (Range{0, 3}));
  key(InputField::kLeft);
  app.onKeyDown(InputField::kKeyA, kCtrl);  // the system repeats the held key
  EXPECT_EQ(range(*a), (Range{0, 0})) << "Ctrl+a does not repeat";
  app.onKeyUp(InputField::kKeyA, kCtrl);
  // Ctrl+Shift+A leaves a caret at the end of the text, here 3.
  key(InputField::kKeyA, kCtrl | kShift);
  EXPECT_EQ(range(*a), (Range{3, 3}));

  // Shift+Left twice from 3 keeps the start and moves the end to 1; Delete then removes "bc", and
  // Delete at the end of "a" changes nothing.
  key(InputField::kLeft, kShift);
  key(InputField::kLeft, kShift);
  EXPECT_EQ(range(*a), (Range{3, 1}));
  key(InputField::kDelete);
  EXPECT_EQ(a->get_text(), "a");
  key(InputField::kRight);
  key(InputField::kDelete);
  EXPECT_EQ(a->get_text(), "a");
}

// Ctrl+C with no selection never calls setText; Meta works as Ctrl for cut, so "ab" is cut from
// "ab cd" and pasted at the end.
TEST_F(InputFieldInputTest, CopyCutAndPasteGoThroughTheClipboard) {
  a = makeField(U"ab cd");
  a->set_focused(true);
  clipboard->text = "kept";
  key(InputField::kKeyC, kCtrl);
  EXPECT_EQ(clipboard->sets, 0) << "nothing selected, nothing copied";
  a->setSelection(0, 2);
  key(InputField::kKeyX, kMeta);
  EXPECT_EQ(clipboard->text, "ab");
  EXPECT_EQ(a->get_text(), " cd");
  key(InputField::kEnd);
  key(InputField::kKeyV, kCtrl);
  EXPECT_EQ(a->get_text(), " cdab");

  // Read-only: cutting (1, 3) of " cdab" copies "cd" but removes nothing, and pastes, Backspace
  // and Delete are ignored.
  a->readonly = true;
  a->setSelection(1, 3);
  key(InputField::kKeyX, kCtrl);
  EXPECT_EQ(clipboard->text, "cd") << "a read-only field copies";
  EXPECT_EQ(a->get_text(), " cdab") << "but deletes nothing";
  key(InputField::kKeyV, kCtrl);
  EXPECT_EQ(a->get_text(), " cdab") << "and takes nothing pasted";
  key(InputField::kBackspace);
  key(InputField::kDelete);
  EXPECT_EQ(a->get_text(), " cdab");
}

// End puts the caret at the text's length, 8; with Shift the start stays at 4 and only the end
// moves.
TEST_F(InputFieldInputTest, HomeEndAndTheJumpsToTheEdges) {
  a = makeField(U"ab cd ab");
  a->set_focused(true);
  a->setSelection(4, 4);
  key(InputField::kEnd);
  EXPECT_EQ(range(*a), (Range{8, 8})) << "the end of the text, not one past it";
  key(InputField::kEnd);
  EXPECT_EQ(range(*a), (Range{8, 8}));
  key(InputField::kHome);
  EXPECT_EQ(range(*a), (Range{0, 0}));
  a->setSelection(4, 4);
  key(InputField::kEnd, kShift);
  EXPECT_EQ(range(*a), (Range{4, 8}));
  key(InputField::kHome, kShift);
  EXPECT_EQ(range(*a), (Range{4, 0}));

  // Meta+arrows jump to the edges of the text; Ctrl+Right jumps to the end of the next word, 0 to
  // 2, then with Shift 2 to 5 ("cd"). Ctrl+Backspace then removes the selection before deleting by
  // word.
  a->setSelection(4, 4);
  key(InputField::kRight, kMeta | kShift);
  EXPECT_EQ(range(*a), (Range{4, 8}));
  key(InputField::kLeft, kMeta);
  EXPECT_EQ(range(*a), (Range{0, 0}));
  key(InputField::kRight, kCtrl);
  EXPECT_EQ(range(*a), (Range{2, 2}));
  key(InputField::kRight, kCtrl | kShift);
  EXPECT_EQ(range(*a), (Range{2, 5}));
  key(InputField::kBackspace, kCtrl);
  EXPECT_EQ(a->get_text(), "ab ab") << "deletes the selection first";
  key(InputField::kBackspace, kCtrl);
  EXPECT_EQ(a->get_text(), " ab");
  key(InputField::kDelete, kCtrl);
  EXPECT_EQ(a->get_text(), "");
}

// In "ABAB\nAB\nABAB" the lines start at 0, 5 and 8. Down from column 3 ends at the short line's
// end (7) but keeps the column, so the next Down lands at 8 + 3 = 11.
TEST_F(InputFieldInputTest, UpAndDownKeepTheirColumnAndStopAtTheEnds) {
  a = makeField(U"ABAB\nAB\nABAB");
  a->multiline = true;
  a->set_focused(true);
  a->setSelection(3, 3);
  key(InputField::kDown);
  EXPECT_EQ(range(*a), (Range{7, 7})) << "the short line's end";
  key(InputField::kDown);
  EXPECT_EQ(range(*a), (Range{11, 11})) << "back in the starting column";
  key(InputField::kUp);
  key(InputField::kUp, kShift);
  EXPECT_EQ(range(*a), (Range{7, 3}));
  key(InputField::kUp);
  EXPECT_EQ(range(*a), (Range{0, 0})) << "no line above: the start";
  a->setSelection(11, 11);
  key(InputField::kDown);
  EXPECT_EQ(range(*a), (Range{12, 12})) << "no line below: the end";
  key(InputField::kUp, kCtrl);
  EXPECT_EQ(range(*a), (Range{12, 12})) << "Ctrl+Up does nothing";
}

// ------------------------------------------------------------------- mouse

TEST_F(InputFieldInputTest, PressesCycleCaretWordAndWholeText) {
  // Local x 13 is right of d's middle (12), so a single press puts the caret at 4; presses under
  // 0.3 s after the previous one cycle caret, word, whole text, then word again (1299 is 99 ms
  // after 1200, 1598 is 299 ms after 1299).
  a = makeField(U"ab cd ab");
  a->set_focused(true);
  click(13, 1000);
  EXPECT_EQ(range(*a), (Range{4, 4}));
  EXPECT_TRUE(window.textInputEnabled()) << "a press switches text input on at once";
  click(13, 1100);
  EXPECT_EQ(range(*a), (Range{3, 5})) << "the word under the press";
  EXPECT_TRUE(a->isDoubleClick);
  click(13, 1200);
  EXPECT_EQ(range(*a), (Range{0, 8}));
  EXPECT_TRUE(a->isTripleClick);
  click(13, 1299);
  EXPECT_EQ(range(*a), (Range{3, 5}));
  click(13, 1598);
  EXPECT_EQ(range(*a), (Range{0, 8})) << "just under 0.3 s";
  click(13, 1900);
  EXPECT_EQ(range(*a), (Range{4, 4})) << "0.3 s or more: a caret";
  EXPECT_FALSE(a->isDoubleClick);
  EXPECT_FALSE(a->isTripleClick);
  // Local x 500 is outside the 200-wide field; the press neither moves the caret nor takes the
  // focus away.
  click(500, 2000);
  EXPECT_EQ(range(*a), (Range{4, 4})) << "outside the field";
  now = 2500;
  app.onMouseDown(100 + 1, 53, 2);
  app.onMouseDown(100 + 1, 53, 1);
  EXPECT_EQ(range(*a), (Range{4, 4})) << "right and middle presses";
  EXPECT_TRUE(a->get_focused());

  // Timed as of when each press came, not when it was handed over: on a slow
  // machine the second press of a double click comes a long frame later.
  click(13, 5000);
  // With setInputTime set, presses are timed by that stamp rather than now: 5100 is 0.1 s after
  // 5000, giving a word; the stamps 7500 and 8000 are 0.5 s apart, giving a caret although now is
  // 8000 for both.
  app.setInputTime(5100);
  click(13, 5600);
  EXPECT_EQ(range(*a), (Range{3, 5})) << "pressed 0.1 s after the first, handed over 0.6 s after it";
  app.setInputTime(7500);
  click(13, 8000);
  app.setInputTime(8000);
  click(13, 8000);
  app.setInputTime(std::nullopt);
  EXPECT_EQ(range(*a), (Range{4, 4})) << "handed over together, pressed 0.5 s apart";
}

// Centred text is drawn around the middle of the field, moved right by half
// the field's width after `transform`; presses are tested against the area
// drawn, so they agree with where the caret lands.
TEST_F(InputFieldInputTest, ACentredFieldTakesPressesWhereItIsDrawn) {
  // Centred in a 40-wide field, the text is moved right by half the width (offsetX 20);
  // containsPoint covers x 100 to 140 and y 50 to 58 in scene coordinates.
  auto entity = std::make_shared<BitmapFontEntity>(font, U"ab", Color(0xFFFFFFFFu), TextAlignment::CENTER);
  a = std::make_unique<InputField>(entity, Point(40, 8));
  a->transform.translate(100, 50, 0);
  a->set_focused(true);
  EXPECT_EQ(a->offsetX(), 20);
  EXPECT_TRUE(a->containsPoint(Point(100, 50)));
  EXPECT_TRUE(a->containsPoint(Point(139.5, 57.5)));
  EXPECT_FALSE(a->containsPoint(Point(99.5, 53)));
  EXPECT_FALSE(a->containsPoint(Point(140.5, 53)));
  // "ab" is centred on local 0, its characters from local −5 to 3.
  click(20 - 6, 1000);
  EXPECT_EQ(range(*a), (Range{0, 0}));
  click(20 + 6, 2000);
  EXPECT_EQ(range(*a), (Range{2, 2}));
  // After update, the text entity sits at 100 + 20 and its mask starts at −20 in its own space, so
  // the clip still covers the whole field.
  a->update(nullptr);
  EXPECT_EQ(a->textFieldEntity->transform.getX(), 120);
  EXPECT_EQ(a->textFieldEntity->get_mask()->x, -20);
}

// Local 2 is past a's middle (1), so the first press leaves the caret at 1; with the left Shift
// held, a press at 13 extends the selection to (1, 4), while with the right Shift a press at 22,
// before a's middle (23), only places a caret at 6.
TEST_F(InputFieldInputTest, OnlyTheLeftShiftKeyExtendsAPressIntoASelection) {
  a = makeField(U"ab cd ab");
  a->set_focused(true);
  click(2, 1000);
  app.onKeyDown(InputField::kLeftShift, kShift);
  click(13, 2000);
  EXPECT_EQ(range(*a), (Range{1, 4}));
  app.onKeyUp(InputField::kLeftShift, 0);
  app.onKeyDown(kRightShiftKey, 0x2);
  click(22, 3000);
  EXPECT_EQ(range(*a), (Range{6, 6}));
}

// Dragging from local 2 to 22 selects (1, 6); after the release, moving the mouse changes nothing.
TEST_F(InputFieldInputTest, DraggingSelectsByCharacterOrAfterADoubleClickByWord) {
  a = makeField(U"ab cd ab");
  a->set_focused(true);
  now = 1000;
  app.onMouseDown(102, 53, 0);
  app.onMouseMove(122, 53);
  EXPECT_EQ(range(*a), (Range{1, 6}));
  app.onMouseUp(122, 53, 0);
  app.onMouseMove(100, 53);
  EXPECT_EQ(range(*a), (Range{1, 6})) << "released";

  click(13, 2000);
  // This press, 100 ms after the click at 2000, is a double click on "cd" (3, 5), so dragging
  // grows the selection by whole words and keeps that word when it crosses to the left.
  now = 2100;
  app.onMouseDown(113, 53, 0);
  app.onMouseMove(127, 53);
  EXPECT_EQ(range(*a), (Range{3, 8})) << "whole words to the right";
  app.onMouseMove(102, 53);
  EXPECT_EQ(range(*a), (Range{5, 0})) << "and to the left, keeping the first word";
  app.onMouseUp(102, 53, 0);

  click(13, 3000);
  click(13, 3100);
  now = 3200;
  app.onMouseDown(113, 53, 0);
  app.onMouseMove(102, 53);
  EXPECT_EQ(range(*a), (Range{0, 8})) << "after a triple click dragging changes nothing";
}

// ------------------------------------------------------------------- update

TEST_F(InputFieldInputTest, TheCaretBlinksOverTheFrameRateAndARateOfZeroCountsAs144) {
  // The blink is counted in ticks from the last focusing, edit or move: at 60 fps the caret is
  // shown for 30 ticks and hidden for 30.
  a = makeField(U"ab");
  Scene scene(1, 1);
  auto visibleAt = [&](std::uint32_t tick) {
    app.tick = tick;
    scene.clear();
    a->update(&scene);
    return queued(scene, a->cursorEntity);
  };
  EXPECT_FALSE(visibleAt(100)) << "not focused";
  a->set_focused(true);  // the blink restarts at tick 100
  EXPECT_TRUE(visibleAt(100));
  EXPECT_TRUE(visibleAt(129));
  EXPECT_FALSE(visibleAt(130));
  EXPECT_FALSE(visibleAt(159));
  EXPECT_TRUE(visibleAt(160));
  key(InputField::kLeft);  // an edit or a move restarts it
  EXPECT_TRUE(visibleAt(175));

  // With a frame rate of 0 the rate is taken as 144: after refocusing at tick 175 the caret is
  // shown 72 ticks (up to 175 + 71), hidden 72, and shown again from 175 + 144.
  window.setFrameRate(0);
  a->set_focused(false);
  a->set_focused(true);
  EXPECT_TRUE(visibleAt(175 + 71));
  EXPECT_FALSE(visibleAt(175 + 72));
  EXPECT_TRUE(visibleAt(175 + 144));
}

// Unfocused, only the text is queued; focused and read-only, the selection is still drawn but the
// caret is not, and update clears cursorsDirty.
TEST_F(InputFieldInputTest, WhatAFieldDrawsFollowsFocusAndReadOnly) {
  a = makeField(U"ab");
  Scene scene(1, 1);
  a->update(&scene);
  EXPECT_EQ(scene.renderQueue.size(), 1u) << "an unfocused field draws its text only";
  a->set_focused(true);
  a->readonly = true;
  scene.clear();
  a->update(&scene);
  EXPECT_FALSE(queued(scene, a->cursorEntity));
  EXPECT_TRUE(queued(scene, a->selectionEntity));
  EXPECT_FALSE(a->cursorsDirty) << "the quads were rebuilt";
  // update also accepts no scene.
  a->update(nullptr);
}

// "ab cd ab" is 30 wide in a 20-wide field, so the caret at the end scrolls it by 10; the text
// entity is drawn at 100 − 10 = 90.
TEST_F(InputFieldInputTest, UpdatePlacesClipsAndSetsTheTextCursorOverTheField) {
  a = makeField(U"ab cd ab", 20);
  a->set_focused(true);
  EXPECT_EQ(a->scrollPosition.x, 10);
  app.onMouseMove(105, 53);
  app.cursor = platform::Cursor::Default;
  a->update(nullptr);
  EXPECT_EQ(app.cursor, platform::Cursor::Text);
  EXPECT_EQ(a->textFieldEntity->transform.getX(), 90);
  EXPECT_EQ(a->cursorEntity->transform.getY(), 50);
  ASSERT_TRUE(a->textFieldEntity->get_mask());
  // The mask (10, 0, 20, 8) is the visible window in the text's own coordinates; the selection's
  // shader gets the same rectangle as its "mask" uniform.
  EXPECT_EQ(a->textFieldEntity->get_mask()->toArray(), (std::array<double, 4>{10, 0, 20, 8}));
  EXPECT_EQ(*a->selectionEntity->uniforms.find("mask"), (std::vector<double>{10, 0, 20, 8}));

  // Over the field, update sets the text cursor; outside it, update leaves the cursor as it was
  // and does not scroll without a drag.
  app.onMouseMove(300, 53);
  app.cursor = platform::Cursor::Default;
  a->update(nullptr);
  EXPECT_EQ(app.cursor, platform::Cursor::Default);
  EXPECT_EQ(a->scrollPosition.x, 10) << "no drag, no scrolling";
}

// The press at local 5 is on b's middle and places the caret at 2; moving to local 21 selects up
// to 6. Each update while dragging past the right edge scrolls one unit toward the mouse and
// extends the selection; the scroll stops at 11 and the selection at the text's end, 8.
TEST_F(InputFieldInputTest, DraggingPastTheEdgeScrollsTowardTheMouseAsFarAsTheTextGoes) {
  // "ab cd ab" is 30 wide in a field 20 wide: the scroll runs from 0 to 11.
  a = makeField(U"ab cd ab", 20);
  a->set_focused(true);
  a->setSelection(0, 0);
  ASSERT_EQ(a->scrollPosition.x, 0);
  now = 1000;
  app.onMouseDown(105, 53, 0);
  app.onMouseMove(121, 53);
  EXPECT_EQ(range(*a), (Range{2, 6}));
  a->update(nullptr);
  EXPECT_EQ(a->scrollPosition.x, 6) << "one unit, then the caret is scrolled into view";
  for (int frame = 0; frame < 4; ++frame) a->update(nullptr);
  EXPECT_EQ(a->scrollPosition.x, 11);
  EXPECT_EQ(range(*a), (Range{2, 8}));
  app.onMouseUp(121, 53, 0);
  app.onMouseMove(80, 53);
  a->update(nullptr);
  EXPECT_EQ(a->scrollPosition.x, 11) << "released: no scrolling";
}

}  // namespace
}  // namespace orvane
