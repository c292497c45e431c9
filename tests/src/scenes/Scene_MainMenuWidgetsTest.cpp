// The menu's widgets in scripted frames: the two buttons' hover, press and
// click with their sounds and textures, the hot spots, the text box and the
// ground strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SW2Helpers.h"
#include "app/Sounds.h"
#include "orvane/Audio.h"
#include "orvane/Sound.h"
#include "orvane/platform/AssetLoader.h"
#include "src/scenes/MainMenuFixture.h"
#include "support/DrainUntil.h"
#include "support/LoopbackMix.h"

namespace {

using menu_fixture::Quad;
using scenes::Scene_MainMenu;

// The two button sounds on a test tone, mixed into memory, so that a frame
// can tell which of them started.
class ButtonSounds {
 public:
  // Copies the asset sound table and restores it in the destructor, so the two test tones replace
  // btn_over and btn_down only while this object lives.
  ButtonSounds() : saved_(orvane::AssetManager::sounds) {
    auto tone = orvane::platform::AssetLoader::loadAudioBuffer("tests/fixtures/sounds/tone.ogg");
    for (auto* sound : {&over, &down}) {
      *sound = std::make_shared<orvane::Sound>();
      (*sound)->fromBuffer(tone);
    }
    orvane::AssetManager::sounds["btn_over"] = over;
    orvane::AssetManager::sounds["btn_down"] = down;
  }
  ~ButtonSounds() {
    forget();
    orvane::AssetManager::sounds = saved_;
  }
  // SetUp asserts this, so the tests stop if the in-memory mix cannot run.
  bool available() const { return mix_.available(); }
  // Nothing playing.
  void forget() {
    over->stop();
    down->stop();
  }
  // A sound counts as started when it is in the sfx channel list. forget() stops both before each
  // frame, so only that frame's starts are seen.
  static bool playing(const orvane::Sound& sound) {
    const auto& channel = orvane::Audio::sfxChannel;
    return std::find(channel.begin(), channel.end(), &sound) != channel.end();
  }

  std::shared_ptr<orvane::Sound> over, down;

 private:
  orvane::test::LoopbackMix mix_;
  decltype(orvane::AssetManager::sounds) saved_;
};

class MenuWidgets : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    ASSERT_TRUE(sounds.available());
    // A pool of 35 quads collects the widgets' draws. It is cleared at the start of every
    // widgetFrame, so quadsOf sees one frame only.
    pool = SW2Helpers::createQuadPoolEntity(Textures::textures, 35);
  }

  // One frame of a screen with one widget: the pointer's events, then the
  // widget's call, then the tick.
  void widgetFrame(const std::function<void()>& call) {
    sounds.forget();
    pool->clearPool();
    call();
    overSound = ButtonSounds::playing(*sounds.over);
    downSound = ButtonSounds::playing(*sounds.down);
    // Expiring the text cache and bumping the tick close the frame. Per-tick rules, such as no
    // hover sound in the tick after a click, then see a new tick.
    TextCache::updateExpiration();
    ++main.tick;
  }

  ButtonSounds sounds;
  std::shared_ptr<orvane::QuadPoolEntity> pool;
  bool overSound = false, downSound = false;
};

// What the pointer does before a frame.
struct Act {
  enum Kind { MOVE, PRESS, RELEASE, STAY } kind;
  double x = 0, y = 0;
};
Act moveTo(double x, double y) { return {Act::MOVE, x, y}; }
Act buttonDown() { return {Act::PRESS}; }
Act buttonUp() { return {Act::RELEASE}; }
Act stay() { return {Act::STAY}; }

// What a frame of a button shows and does.
struct Seen {
  std::string texture;  // of the bar, or of the button's middle piece
  bool overSound = false, downSound = false;
  int clicks = 0;  // so far
};

// The pointer through a run of frames over the wide bar "Play" at (144, 160),
// scale 1.2, width 15: its hit area is x −19.2 to 249.6, y 150.4 to 188.8.
TEST_F(MenuWidgets, TheWideBarHoversPressesAndClicksOnlyForAPressThatBeganOnIt) {
  // A press that began elsewhere never presses or clicks the bar. While it is held over the bar,
  // the bar shows its hover look silently, and the hover sound comes only at the release. A press
  // dragged off stays unpressed, and coming back plays the hover sound again.
  struct Case {
    const char* what;
    std::vector<std::pair<Act, Seen>> frames;
  } cases[] = {
      {"hover, press, release over it: a click",
       {{moveTo(100, 170), {"menuBarOver", true, false, 0}},
        {stay(), {"menuBarOver", false, false, 0}},
        {buttonDown(), {"menuBarDown", false, false, 0}},
        {stay(), {"menuBarDown", false, false, 0}},
        {buttonUp(), {"menuBarOver", false, true, 1}},
        {stay(), {"menuBarOver", false, false, 1}}}},
      {"a press on empty space dragged onto it neither presses nor clicks",
       {{moveTo(400, 170), {"menuBarOut", false, false, 0}},
        {buttonDown(), {"menuBarOut", false, false, 0}},
        {moveTo(100, 170), {"menuBarOver", false, false, 0}},
        {buttonUp(), {"menuBarOver", true, false, 0}},
        {stay(), {"menuBarOver", false, false, 0}}}},
      {"a press dragged off and released there does not click",
       {{moveTo(100, 170), {"menuBarOver", true, false, 0}},
        {buttonDown(), {"menuBarDown", false, false, 0}},
        {moveTo(400, 170), {"menuBarOut", false, false, 0}},
        {buttonUp(), {"menuBarOut", false, false, 0}},
        {moveTo(100, 170), {"menuBarOver", true, false, 0}}}},
      {"the hit area is narrower than the bar",
       {{moveTo(255, 170), {"menuBarOut", false, false, 0}}, {moveTo(245, 170), {"menuBarOver", true, false, 0}}}},
  };
  for (const Case& c : cases) {
    // mouseButtonStates is a shared static. It is cleared, and the button released far away, so
    // that no press or hover carries over from the case before.
    Scene_MainMenu::mouseButtonStates = {};
    releaseAt(600, 300);
    int clicks = 0;
    int n = 0;
    for (const auto& [act, seen] : c.frames) {
      if (act.kind == Act::MOVE) pointAt(act.x, act.y);
      if (act.kind == Act::PRESS) pressAt(main.mouse.x, main.mouse.y);
      if (act.kind == Act::RELEASE) releaseAt(main.mouse.x, main.mouse.y);
      widgetFrame([&] {
        // The bar is added again each frame, as the menu does, so its look and sounds are decided
        // per frame.
        Scene_MainMenu::addButton2("Play", 144, 160, [&] { ++clicks; }, 1.2, *main.scene, *pool, 15);
      });
      std::vector<Quad> bars = quadsOf(*pool, {"menuBarOut", "menuBarOver", "menuBarDown"});
      ASSERT_EQ(bars.size(), 1u) << c.what;
      EXPECT_EQ(bars[0].texture, seen.texture) << c.what << ", frame " << n;
      EXPECT_EQ(overSound, seen.overSound) << c.what << ", frame " << n << ": the hover sound";
      EXPECT_EQ(downSound, seen.downSound) << c.what << ", frame " << n << ": the click sound";
      EXPECT_EQ(clicks, seen.clicks) << c.what << ", frame " << n;
      ++n;
    }
  }
}

TEST_F(MenuWidgets, APressedBarShowsItsMarkAndRunsItsReleaseCallbackAtTheRelease) {
  int released = 0;
  auto bar = [&] {
    // The false is the disabled flag, and the last argument is the release callback. With no click
    // callback, the pressed bar's label gains a "> " mark.
    Scene_MainMenu::addButton2("Play", 144, 160, nullptr, 1.2, *main.scene, *pool, 15, false, [&] { ++released; });
  };
  pointAt(100, 170);
  widgetFrame(bar);
  pressAt(100, 170);
  widgetFrame(bar);
  EXPECT_TRUE(drawnLastFrame("> Play", "button2"));
  EXPECT_FALSE(drawnLastFrame("Play", "button2"));
  EXPECT_EQ(released, 0);
  // The game root runs the callback at the release itself, before any frame.
  releaseAt(100, 170);
  // The callback has already run from the release event, before any widget frame.
  EXPECT_EQ(released, 1);
  widgetFrame(bar);
  EXPECT_TRUE(drawnLastFrame("Play", "button2"));
  EXPECT_FALSE(downSound) << "no click without a click callback";
}

TEST_F(MenuWidgets, AClickDuringTheFirstHalfOfAPageChangeSoundsButDoesNotAct) {
  int clicks = 0;
  auto bar = [&] { Scene_MainMenu::addButton2("Play", 144, 160, [&] { ++clicks; }, 1.2, *main.scene, *pool, 15); };
  pointAt(100, 170);
  widgetFrame(bar);
  pressAt(100, 170);
  widgetFrame(bar);
  releaseAt(100, 170);
  // With the page timer at 0.5, the release still plays the click sound but the callback is
  // skipped.
  Scene_MainMenu::menuTimer = 0.5;
  widgetFrame(bar);
  EXPECT_TRUE(downSound);
  EXPECT_EQ(clicks, 0);
}

TEST_F(MenuWidgets, NoHoverSoundStartsInTheTickAfterAClick) {
  // The click's page puts another bar under the pointer in the next frame.
  pointAt(100, 170);
  widgetFrame([&] { Scene_MainMenu::addButton2("Play", 144, 160, [] {}, 1.2, *main.scene, *pool, 15); });
  pressAt(100, 170);
  widgetFrame([&] { Scene_MainMenu::addButton2("Play", 144, 160, [] {}, 1.2, *main.scene, *pool, 15); });
  releaseAt(100, 170);
  widgetFrame([&] { Scene_MainMenu::addButton2("Play", 144, 160, [] {}, 1.2, *main.scene, *pool, 15); });
  ASSERT_TRUE(downSound);
  widgetFrame([&] { Scene_MainMenu::addButton2("Back", 144, 160, [] {}, 1.2, *main.scene, *pool, 15); });
  EXPECT_FALSE(overSound);
  // The hover state still moves to the new bar's key; only its sound is held back for that tick.
  EXPECT_EQ(Scene_MainMenu::mouseButtonStates.id, "Backx144y160") << "hovered all the same";
  // Onto a third bar a tick later: heard.
  widgetFrame([&] { Scene_MainMenu::addButton2("Other", 144, 160, [] {}, 1.2, *main.scene, *pool, 15); });
  EXPECT_TRUE(overSound);
}

TEST_F(MenuWidgets, BarsSlideWithThePageChangeTheLowerTheFurther) {
  struct Case {
    double timer, y, slide;
  } cases[] = {{0, 500, 0}, {1, 500, 0}, {0.5, 100, 0}, {0.5, 500, -2500}, {0.75, 300, -312.5}};
  for (const Case& c : cases) {
    Scene_MainMenu::menuTimer = c.timer;
    widgetFrame([&] { Scene_MainMenu::addButton2("Play", 144, c.y, nullptr, 1, *main.scene, *pool, 15); });
    std::vector<Quad> bars = quadsOf(*pool, {"menuBarOut"});
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_DOUBLE_EQ(bars[0].box[0], 144 - 17 * 8 + c.slide) << "timer " << c.timer << ", y " << c.y;
    EXPECT_DOUBLE_EQ(bars[0].box[1], c.y - 8);
    // At scale 1 the bar is 32 pixels high, with its top 8 above y.
    EXPECT_DOUBLE_EQ(bars[0].box[3] - bars[0].box[1], 32) << "scaled to 32 pixels high";
  }
}

TEST_F(MenuWidgets, DisabledButtonsIgnoreThePointerAndShowTheirOwnLook) {
  int clicks = 0;
  pointAt(100, 170);
  for (int i = 0; i < 3; ++i) {
    if (i == 1) pressAt(100, 170);
    if (i == 2) releaseAt(100, 170);
    widgetFrame([&] {
      // With the disabled flag set, both kinds draw the plain bar and the pressed middle piece
      // every frame. They play no sound, record no hover, and use text colours 0x555555 and
      // 0x225577.
      Scene_MainMenu::addButton2("Play", 144, 160, [&] { ++clicks; }, 1.2, *main.scene, *pool, 15, true);
      Scene_MainMenu::addButton("Small", 100, 170, [&] { ++clicks; }, 1, *main.scene, *pool, 5, true);
    });
    EXPECT_EQ(quadsOf(*pool, {"menuBarOut"}).size(), 1u);
    EXPECT_EQ(quadsOf(*pool, {"buttonMiddle3"}).size(), 5u);
    EXPECT_FALSE(overSound || downSound);
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(Scene_MainMenu::mouseButtonStates.id.empty());
  EXPECT_EQ(TextCache::entityCache.at("t_Playbutton2").color.get_hex() & 0xFFFFFFu, 0x555555u);
  EXPECT_EQ(TextCache::entityCache.at("t_Smallbutton100").color.get_hex() & 0xFFFFFFu, 0x225577u);
}

TEST_F(MenuWidgets, TheSmallButtonIsCentredItsWholeWidthIsHotAndItClicksAtOnce) {
  // Width 5 at scale 1 centred on 300: pieces from 244 to 356.
  int clicks = 0;
  auto button = [&] { Scene_MainMenu::addButton("Go", 300, 200, [&] { ++clicks; }, 1, *main.scene, *pool); };
  pointAt(245, 200);
  widgetFrame(button);
  // From 244 to 356 is 112 pixels: seven 16-pixel pieces, one left, five middle and one right. The
  // top is 200 - 8 = 192.
  std::vector<Quad> pieces = quadsOf(*pool, {"buttonLeft2", "buttonMiddle2", "buttonRight2"});
  ASSERT_EQ(pieces.size(), 7u) << "hovered at its left end";
  EXPECT_EQ(pieces.front().texture, "buttonLeft2");
  EXPECT_DOUBLE_EQ(pieces.front().box[0], 244);
  EXPECT_DOUBLE_EQ(pieces.front().box[1], 192);
  EXPECT_EQ(pieces.back().texture, "buttonRight2");
  EXPECT_DOUBLE_EQ(pieces.back().box[2], 356);
  pressAt(245, 200);
  widgetFrame(button);
  EXPECT_EQ(quadsOf(*pool, {"buttonMiddle3"}).size(), 5u) << "pressed";
  // Unlike the wide bar, the small button clicks even with the page timer at 0.9.
  Scene_MainMenu::menuTimer = 0.9;
  releaseAt(245, 200);
  widgetFrame(button);
  EXPECT_EQ(clicks, 1) << "whatever the page timer";
  EXPECT_TRUE(downSound);
  EXPECT_EQ(quadsOf(*pool, {"buttonMiddle3"}).size(), 5u) << "the click frame";
  widgetFrame(button);
  EXPECT_EQ(quadsOf(*pool, {"buttonMiddle2"}).size(), 5u);
  // buttonMiddle1 is the plain look, 2 the hover look and 3 the pressed look.
  pointAt(400, 200);
  widgetFrame(button);
  EXPECT_EQ(quadsOf(*pool, {"buttonMiddle1"}).size(), 5u);
  EXPECT_TRUE(Scene_MainMenu::mouseButtonStates.id.empty()) << "the pointer left it";
}

TEST_F(MenuWidgets, ButtonKeysWriteWholePositionsWithoutAFraction) {
  // Whole numbers are written without a fraction, others keep theirs. The x and y markers keep (1,
  // 23) and (12, 3) apart.
  EXPECT_EQ(Scene_MainMenu::buttonKey("Back", 144, 310), "Backx144y310");
  EXPECT_EQ(Scene_MainMenu::buttonKey("Yes", 337.5, 225), "Yesx337.5y225");
  EXPECT_NE(Scene_MainMenu::buttonKey("A", 1, 23), Scene_MainMenu::buttonKey("A", 12, 3));
}

// The spot at (10, 20), 32 by 32, has exclusive edges: (10, 20) and (42, 20) miss, while (11, 21)
// and (41, 51) hit. buttonRender gives 0 when out, 1 when over and 2 when pressed. Only the
// press's first frame clicks, and a held press moved off the spot goes back to 0.
TEST_F(MenuWidgets, AHotSpotReactsToThePressInsideItsEdgesOnly) {
  Scene_MainMenu& m = menu();
  int clicks = 0;
  struct Case {
    int x, y;
    bool press;
    bool over;
    int state;
    int clicks;
  } cases[] = {
      {50, 50, false, false, 0, 0},  {10, 20, false, false, 0, 0}, {42, 20, false, false, 0, 0},
      {11, 21, false, true, 1, 0},   {41, 51, false, true, 1, 0},  {20, 30, true, true, 2, 1},
      {21, 30, false, true, 2, 1},   {60, 30, false, false, 0, 1},
  };
  bool held = false;
  for (const Case& c : cases) {
    m.mouseX = c.x;
    m.mouseY = c.y;
    // The button is pressed once, at the first pressing case, and stays held for the cases after
    // it.
    if (c.press && !held) pressAt(c.x, c.y);
    held = held || c.press;
    const bool over = m.buttonLogic("spot", 10, 20, 32, 32, [&] { ++clicks; });
    EXPECT_EQ(over, c.over) << c.x << "," << c.y;
    EXPECT_EQ(m.buttonRender("spot"), c.state) << c.x << "," << c.y;
    EXPECT_EQ(clicks, c.clicks) << c.x << "," << c.y << ": only the first frame of a press acts";
    ++main.tick;
  }
  // An id that buttonLogic never ran for renders as 0.
  EXPECT_EQ(m.buttonRender("never run"), 0);
}

// --- the text box ----------------------------------------------------------------

class MenuTextbox : public MenuWidgets {
 protected:
  // The caller's side: the value it keeps and passes back every frame.
  std::optional<std::string> value = "Nameless";
  int changes = 0;
  // Copies the pointer into the menu's mouseX and mouseY, then adds the box at (100, 150). The
  // callback stores the typed text as the caller's value and counts the change.
  void boxFrame(std::optional<std::int32_t> size = std::nullopt, const std::string& id = "worldName") {
    Scene_MainMenu& m = menu();
    m.mouseX = static_cast<std::int32_t>(main.mouse.x);
    m.mouseY = static_cast<std::int32_t>(main.mouse.y);
    widgetFrame([&] {
      m.addTextbox(
          id, value,
          [&](const std::string& typed) {
            value = typed;
            ++changes;
          },
          100, 150, size, *pool);
    });
  }
  Quad frameQuad() {
    // Drawn second, after the outline: the frame r1.
    return quads(*pool).at(1);
  }
};

// The defaults give 320 by 17. The height is size + 2, so the default size is 15, with glyphs
// scaled 15/33, and size 25 gives 27. The box also limits text to 20 characters with the
// alphanumeric filter.
TEST_F(MenuTextbox, TheBoxIsWidthCellsWideAndSizePlusTwoHigh) {
  boxFrame();
  Quad frame = frameQuad();
  EXPECT_EQ(frame.box, (std::array<double, 4>{100, 150, 420, 167})) << "320 by 17 with the defaults";
  Scene_MainMenu::TextboxRecord& record = Scene_MainMenu::fields.at("worldName");
  EXPECT_DOUBLE_EQ(record.input->transform.values[0], 15.0 / 33) << "glyphs at 15/33";
  boxFrame(25);
  EXPECT_EQ(frameQuad().box, (std::array<double, 4>{100, 150, 420, 177})) << "320 by 27 at size 25";
  EXPECT_EQ(record.input->get_maxLength(), 20);
  EXPECT_EQ(record.input->get_allowedCharacters(), Scene_MainMenu::allowedCharactersOf("alphanumeric"));
}

TEST_F(MenuTextbox, TypedTextReachesTheCallerWholeUntilItIsPassedBack) {
  boxFrame();
  EXPECT_EQ(changes, 0) << "it starts from the caller's text";
  pointAt(150, 158);
  pressAt(150, 158);
  boxFrame();
  releaseAt(150, 158);
  EXPECT_EQ(UI::selectedGUI, "worldName");
  EXPECT_TRUE(Scene_MainMenu::fields.at("worldName").input->get_focused());
  // The alphanumeric filter keeps x and drops ?, so "Nameless" plus x gives 9 characters.
  main.onTextInput("x?");
  boxFrame();
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->size(), 9u) << "the whole text, through the filter: " << *value;
  EXPECT_NE(value->find('x'), std::string::npos);
  EXPECT_EQ(*value, Scene_MainMenu::fields.at("worldName").input->get_text());
  boxFrame();
  // Once the caller's value equals the field's text, no further change call is made.
  EXPECT_EQ(changes, 1) << "once the caller has it, the calls stop";
}

// A frame without the box drops its field, and the next frame builds a new field from the caller's
// value. The new field takes the focus only when UI::selectedGUI still names it. The old field
// gives up the keyboard either way.
TEST_F(MenuTextbox, ABoxMissingFromTheLastFrameStartsAgainAndItsOldFieldLetsGoOfTheKeyboard) {
  pointAt(150, 158);
  pressAt(150, 158);
  boxFrame();
  releaseAt(150, 158);
  ASSERT_EQ(orvane::InputField::focus(), Scene_MainMenu::fields.at("worldName").input.get());
  // drainUntil polls until the window reports text input enabled.
  ASSERT_TRUE(testsupport::drainUntil([&] { return window.textInputEnabled(); }));

  struct Case {
    const char* what;
    bool stillSelected;
  } cases[] = {{"the selection moved on", false}, {"the selection still names it", true}};
  for (const Case& c : cases) {
    pointAt(600, 300);
    boxFrame();
    std::shared_ptr<orvane::InputField> shown = Scene_MainMenu::fields.at("worldName").input;
    ASSERT_TRUE(shown->get_focused()) << c.what;
    if (!c.stillSelected) UI::selectedGUI = "elsewhere";
    widgetFrame([] {});  // a frame of another page
    value = "Kept";
    boxFrame();
    std::shared_ptr<orvane::InputField> fresh = Scene_MainMenu::fields.at("worldName").input;
    EXPECT_NE(fresh, shown) << c.what;
    EXPECT_FALSE(shown->get_focused()) << c.what << ": the dropped field gave up the focus";
    EXPECT_NE(orvane::InputField::focus(), shown.get()) << c.what;
    EXPECT_EQ(fresh->get_text(), "Kept") << c.what << ": it starts from the caller's text";
    EXPECT_EQ(fresh->get_focused(), c.stillSelected) << c.what;
    EXPECT_TRUE(testsupport::drainUntil([&] { return window.textInputEnabled() == c.stillSelected; }))
        << c.what << ": text input follows the focus";
    // Typing reaches the box shown, and only while it has the focus.
    const int before = changes;
    main.onTextInput("z");
    boxFrame();
    EXPECT_EQ(changes - before, c.stillSelected ? 1 : 0) << c.what;
    EXPECT_EQ(value, c.stillSelected ? fresh->get_text() : "Kept") << c.what;
    // Puts back the selection and the value so the next case starts the same way.
    UI::selectedGUI = "worldName";
    value = "Kept";
  }
}

// alphanumeric keeps letters, digits, space and the listed punctuation but drops ! and ?. name
// keeps letters and : . - but drops space and /. number keeps only digits. An unknown name, or
// none, leaves the field's own setting, which kept all of "a?!".
TEST_F(MenuTextbox, FilterPresetsAreCharacterClassesAndAnyOtherNameLeavesTheFieldsOwn) {
  struct Case {
    std::optional<std::string> preset;
    std::string typed, kept;
  } cases[] = {{"alphanumeric", "a Z/{}=`,;'.-\\9!?", "a Z/{}=`,;'.-\\9"},
               {"name", "a:b.c-d e/", "a:b.c-de"},
               {"number", "12a3 ", "123"},
               {"other", "a?!", "a?!"},
               {std::nullopt, "a?!", "a?!"}};
  for (const Case& c : cases) {
    orvane::InputField field(TextCache::get("filter", "", 37, std::nullopt), orvane::Point(100, 10));
    field.set_allowedCharacters(Scene_MainMenu::allowedCharactersOf(c.preset));
    field.insertText(std::string_view(c.typed));
    EXPECT_EQ(field.get_text(), c.kept) << c.preset.value_or("null");
  }
}

// --- the ground strip ---------------------------------------------------------------

TEST_F(MenuWidgets, TheGroundStripKeepsItsSurfaceBetweenRowsThirteenAndEighteenWhateverTheDraws) {
  Scene_MainMenu& m = menu();
  // Always the lowest, always the highest, and a mixed run.
  for (double r : {0.0, 0.999999, -1.0}) {
    // A single value makes every draw return it. An empty list gives a mixed run.
    if (r >= 0) random.set({r});
    if (r < 0) random.set({});
    m.generateTitleBG();
    std::vector<Quad> tiles = quads(*m.titleScreenBGEntity);
    ASSERT_FALSE(tiles.empty());
    // The first quad clears the 2700 by 360 strip, three screens of 900.
    EXPECT_EQ(tiles.front().box, (std::array<double, 4>{0, 0, 2700, 360})) << "the clear quad over three screens";
    std::vector<Quad> grass = quadsOf(*m.titleScreenBGEntity, {"dirt_grass"});
    // 169 columns of 16 pixels cover 2704 pixels, just past the 2700 width.
    EXPECT_EQ(grass.size(), 169u) << "one surface tile per column, " << r;
    for (const Quad& tile : grass) {
      // A tile's row is its top divided by 16. Grass stays in rows 13 to 18, and stone lies at row
      // 19 or lower.
      const double row = tile.box[1] / 16;
      EXPECT_GE(row, 13) << r;
      EXPECT_LE(row, 18) << r;
      EXPECT_EQ(tile.box[2] - tile.box[0], 16);
    }
    for (const Quad& tile : quadsOf(*m.titleScreenBGEntity, {"stone"})) EXPECT_GE(tile.box[1] / 16, 19) << r;
  }
}

}  // namespace
