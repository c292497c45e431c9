// The title screen's ways between pages and the world list in scripted
// frames: its order, scrolling, the thumb, the hovered row's icons, a row's
// click and the new-world bar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/SaveFileMeta.h"
#include "src/scenes/MainMenuFixture.h"

namespace {

using orvane::Value;
using scenes::Scene_MainMenu;

// Fixture for scripting frames of the title screen: the helpers put worlds into the save list,
// open the world list without waiting for its transition, and read back where rows were drawn.
class MenuPages : public MainMenuTest {
 protected:
  // A person's click: the pointer rests on the point for a frame, the button
  // goes down for a frame and comes up; then the page change runs out.
  void clickThrough(double x, double y) {
    pointAt(x, y);
    frame();
    pressAt(x, y);
    frame();
    releaseAt(x, y);
    frame();
    // Up to 30 more frames run while menuTimer is above zero; the loop stops as soon as the change
    // has run out, and a page that never settles is caught by the caller's page check.
    for (int i = 0; i < 30 && Scene_MainMenu::menuTimer > 0; ++i) frame();
  }
  void listWorld(const std::string& name, double date, std::optional<std::string> visibleName = std::nullopt,
                 const std::string& lastOpened = "0.8.1") {
    // date and dateCreated share one value, so the list's order follows the date argument alone.
    Value entry = Value::map({{"date", date},
                              {"dateCreated", date},
                              {"createdVersion", "0.8.1"},
                              {"lastOpenedVersion", lastOpened},
                              {"name", name},
                              {"type", "survival"},
                              {"seed", 7}});
    // Without a shown name the entry has no visibleName key at all; the hover test below checks
    // that the storage name then takes its place.
    if (visibleName) entry.set("visibleName", *visibleName);
    // Keyed by storage name, so listing a name twice replaces the earlier entry.
    GlobalSave::saveList.set(name, std::make_shared<SaveFileMeta>(entry));
  }
  void listWorlds(int count) {
    // Names W0 to W(count-1) with dates 0 to count-1, so the highest number is the newest of them.
    for (int i = 0; i < count; ++i) listWorld("W" + std::to_string(i), i);
  }
  // The world list shown, built as a page change builds it.
  Scene_MainMenu& onWorldList() {
    Scene_MainMenu& m = menu();
    // changeMenuScreen starts the change; zeroing the timer and setting menuFrame directly skips
    // the transition, so the next frame already draws the list.
    Scene_MainMenu::changeMenuScreen("singleplayer");
    Scene_MainMenu::menuTimer = 0;
    Scene_MainMenu::menuFrame = "singleplayer";
    return m;
  }
  // The y at which a row's name was last drawn into the list's target.
  double rowTextY(const std::string& name, const std::string& shown) {
    // The row is found by its shown text inside the target "world_" plus its storage name; adding
    // 20/33 brings the top row to 0, so rows read as steps of 28 (0, 28, 56, ...).
    return text(shown, "world_" + name)->transform.getY() + 20.0 / 33;
  }
};

// Each step starts from the page the step before reached: y 170, 220 and 270 pick a page from the
// main screen, a click near the bottom (h - 50 or h - 36) goes back, and on help a click at y 170
// leads on to credits.
TEST_F(MenuPages, TheTitleScreensButtonsLeadToTheirPagesAndBack) {
  const double h = Main::screenHeight;
  struct Case {
    double x, y;
    std::string page;
  } route[] = {
      {100, 170, "singleplayer"}, {100, h - 50, "main"},   {100, 220, "settings"}, {100, h - 36, "main"},
      {100, 270, "help"},         {100, 170, "credits"},   {100, h - 50, "main"},
  };
  menu();
  // One frame before the first click lays out the buttons.
  frame();
  for (const Case& step : route) {
    clickThrough(step.x, step.y);
    EXPECT_EQ(Scene_MainMenu::menuFrame, step.page) << step.x << "," << step.y;
  }
}

TEST_F(MenuPages, PagesWithoutControlsOfTheirOwnShowOnlyTheFrame) {
  menu();
  // A known page with no controls of its own and an unknown name both draw only the background,
  // the discord button and the version text.
  for (const char* page : {"multiplayer", "nowhere"}) {
    Scene_MainMenu::menuFrame = page;
    frame();
    EXPECT_TRUE(quadsOf(*menu().menuData, {"menuBarOut", "menuBarOver"}).empty()) << page;
    EXPECT_EQ(quadsOf(*menu().menuData, {"menuBG"}).size(), 1u) << page;
    EXPECT_EQ(quadsOf(*menu().menuData, {"discordButton"}).size(), 1u) << page;
    EXPECT_TRUE(drawnLastFrame("Alpha 0.8.1")) << page;
  }
  // "spomp" draws three bars, but a click on the second one, at y 220, leaves the page where it
  // was.
  Scene_MainMenu::menuFrame = "spomp";
  frame();
  EXPECT_EQ(quadsOf(*menu().menuData, {"menuBarOut"}).size(), 3u);
  clickThrough(100, 220);
  EXPECT_EQ(Scene_MainMenu::menuFrame, "spomp") << "multiplayer is shown but disabled";
}

TEST_F(MenuPages, TheCreditsShowEveryTranslatorAtItsPlaceEvenWhenNamesRepeat) {
  menu();
  Scene_MainMenu::menuFrame = "credits";
  frame();
  // k counts only languages that have a translator, so it sets both the column and the label key;
  // the key keeps two equal names apart.
  int k = 0;
  for (const Language::LanguageRecord& language : Language::languageList) {
    if (!language.translator) continue;
    auto name = text(*language.translator, "credits" + std::to_string(k));
    ASSERT_TRUE(name) << k;
    // Columns start at 450 - 192 = 258, step 96, with a 4-unit pad scaled by 18/33; for k = 1 that
    // gives 258 + 96 + 72/33, about 356.18.
    EXPECT_DOUBLE_EQ(name->transform.getX(), 450 - 192 + 96 * k + 4 * 18.0 / 33) << k;
    EXPECT_DOUBLE_EQ(name->transform.getY(), 195 - 18.0 / 33) << k;
    // Names stand in columns 96 pixels apart: each ends short of the next,
    // or the row reads as one run-together name.
    EXPECT_LT(4 * 18.0 / 33 + name->calculatedWidth * 18.0 / 33, 96 - 4) << *language.translator;
    ++k;
  }
  // Exactly three languages in the list have a translator.
  EXPECT_EQ(k, 3);
  EXPECT_TRUE(drawnLastFrame("Font: Jagged Dreams", "credits"));
  EXPECT_DOUBLE_EQ(text("Font: Jagged Dreams", "credits")->transform.getY(), 235 - 20.0 / 33);
}

TEST_F(MenuPages, TheThumbFillsTheTrackUntilTheListOutgrowsItsView) {
  struct Case {
    int worlds;
    double listHeight;
    int thumbHeight;
    double maxScroll;
    int thumbTopAtEnd;
  } cases[] = {{0, 1, 140, 0, 0},         {4, 113, 140, 0, 0},          {5, 141, 139, 1, 1},
               {20, 561, 34, 421, 106},   {100, 2801, 20, 2661, 120}};
  for (const Case& c : cases) {
    const double n = Scene_MainMenu::saveListHeight(static_cast<std::size_t>(c.worlds));
    EXPECT_EQ(n, c.listHeight) << c.worlds;
    // A far-too-large scroll clamps to maxScroll and a negative one clamps to 0.
    EXPECT_EQ(Scene_MainMenu::clampSaveListScroll(1e9, n), c.maxScroll) << c.worlds;
    EXPECT_EQ(Scene_MainMenu::clampSaveListScroll(-5, n), 0) << c.worlds;
    EXPECT_EQ(Scene_MainMenu::saveListThumb(0, n).height, c.thumbHeight) << c.worlds;
    EXPECT_EQ(Scene_MainMenu::saveListThumb(0, n).top, 0) << c.worlds;
    EXPECT_EQ(Scene_MainMenu::saveListThumb(c.maxScroll, n).top, c.thumbTopAtEnd) << c.worlds;
  }
}

TEST_F(MenuPages, TheListShowsTheNewestWorldFirstAndTheWheelScrollsItWithinItsRange) {
  // The three named worlds carry dates 1000 to 3000, so they sort above W0 to W16.
  listWorld("Old", 1000);
  listWorld("Newest", 3000);
  listWorld("Middle", 2000);
  listWorlds(17);  // dates 0 to 16: below the three
  Scene_MainMenu& m = onWorldList();
  pointAt(450, 300);
  frame();
  EXPECT_DOUBLE_EQ(rowTextY("Newest", "Newest"), 0);
  EXPECT_DOUBLE_EQ(rowTextY("Middle", "Middle"), 28);
  EXPECT_DOUBLE_EQ(rowTextY("Old", "Old"), 56);
  EXPECT_DOUBLE_EQ(rowTextY("W16", "W16"), 84);

  struct Step {
    double x, y, wheel;
    double scroll;
  } steps[] = {
      {450, 150, -2, 6},    {450, 300, -2, 6},     {450, 267, -1, 9},  {450, 268, -1, 9},
      {450, 150, -1000, 421}, {450, 150, 1, 418},  {450, 150, 1000, 0},
  };
  for (const Step& s : steps) {
    pointAt(s.x, s.y);
    main.mouseWheelDelta = s.wheel;
    frame();
    EXPECT_EQ(m.saveListScroll, s.scroll) << "wheel " << s.wheel << " at " << s.x << "," << s.y;
  }
  // Rows are drawn shifted up by the scroll, so the newest row's text lands at -421.
  m.saveListScroll = 421;
  frame();
  EXPECT_DOUBLE_EQ(rowTextY("Newest", "Newest"), -421);
}

TEST_F(MenuPages, DraggingTheThumbGoesOnOffItUntilTheRelease) {
  // Twenty worlds give maxScroll 421 and a 34-pixel thumb with 106 pixels of travel on a track
  // that starts at y 100.
  listWorlds(20);
  Scene_MainMenu& m = onWorldList();
  // The thumb: x 729 to 749, y 101 to 134.
  pointAt(739, 110);
  frame();
  pressAt(739, 110);
  frame();
  EXPECT_EQ(UI::selectedGUI, "saveScroll");
  // The offset is the grab point less the thumb top, 110 - 101 = 9.
  EXPECT_EQ(UI::selectedGUIOffset, 9);
  EXPECT_DOUBLE_EQ(m.saveListScroll, 421.0 / 106) << "the grab itself moves the list by a pixel of track";
  pointAt(739, 200);
  frame();
  // While dragging, the scroll is 421 * (pointer y - 9 - 100) / 106; here that is 91 of 106 pixels
  // of track.
  EXPECT_DOUBLE_EQ(m.saveListScroll, 421.0 * (200 - 9 - 100) / 106);
  pointAt(300, 330);
  frame();
  // y 330 gives 221 pixels, past the 106 of travel, so it clamps to the end; y 100 below goes
  // negative and clamps to 0.
  EXPECT_EQ(m.saveListScroll, 421) << "off the thumb and the list, still dragging";
  pointAt(300, 100);
  frame();
  EXPECT_EQ(m.saveListScroll, 0);
  releaseAt(300, 100);
  frame();
  EXPECT_EQ(UI::selectedGUI, "");
  pointAt(300, 330);
  frame();
  EXPECT_EQ(m.saveListScroll, 0) << "released";
}

TEST_F(MenuPages, AShortListStaysAtItsTopWhereverTheThumbIsDraggedAndItsRowsStayClickable) {
  listWorlds(4);
  listWorld("Future", 10, "Future", "0.8.2");
  // Four rows remain (W1 to W3 and Future), 113 pixels high, so maxScroll is 0 and no drag can
  // move the list.
  GlobalSave::saveList.remove("W0");
  Scene_MainMenu& m = onWorldList();
  pointAt(739, 110);
  frame();
  pressAt(739, 110);
  frame();
  // Points above, inside and below the track, down to the screen's lower part.
  for (double y : {109.0, 50.0, 200.0, 359.0}) {
    pointAt(739, y);
    frame();
    EXPECT_EQ(m.saveListScroll, 0) << y;
  }
  releaseAt(739, 200);
  frame();
  // The newest row, "Future", under the pointer: a click opens it (a newer
  // game's save asks first).
  pointAt(300, 110);
  frame();
  // A press alone on the row opens it; Future was last opened in 0.8.2, so it goes to the
  // newer-save question and copies the name and seed into the new-world fields.
  pressAt(300, 110);
  frame();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "confirmLoadFuture");
  EXPECT_EQ(m.saveName, "Future");
  EXPECT_EQ(m.newWorldName, "Future");
  EXPECT_EQ(m.newWorldSeed, "7");
}

TEST_F(MenuPages, OnlyTheHoveredRowShowsItsSeedAndIconsAndAnIconDoesNotOpenTheWorld) {
  listWorld("Alpha", 2, "Alpha world");
  listWorld("Beta", 1);
  // Alpha, dated 2, is the top row and Beta is row 1.
  Scene_MainMenu& m = onWorldList();
  // Row 1 ("Beta", no shown name) spans y 129 to 156 on the screen.
  pointAt(300, 140);
  frame();
  EXPECT_EQ(GlobalSave::saveList.find("Beta")->visibleName, "Beta") << "a missing shown name becomes the storage name";
  EXPECT_TRUE(drawnLastFrame("Seed: 7", "world_Beta"));
  EXPECT_FALSE(drawnLastFrame("Seed: 7", "world_Alpha"));
  EXPECT_TRUE(drawnLastFrame("Alpha world", "world_Alpha"));
  EXPECT_EQ(quadsOf(*m.saveListMenuData, {"infoOut", "editOut", "trashClosed"}).size(), 3u);
  // 29 is Beta's row top (28) plus one in the list target's own pixels; the same point on screen
  // lies at 129.
  EXPECT_EQ(quadsOf(*m.saveListMenuData, {"infoOut"})[0].box[1], 29) << "in the list's own pixels";

  struct Case {
    double x;
    const char* over;
    const char* page;
  } icons[] = {{672, "editOver", "editWorld"}, {710, "trashOpen", "confirmDelete"}};
  for (const Case& icon : icons) {
    // Reset to the list before each icon, so the second press does not start from the first icon's
    // page change.
    Scene_MainMenu::menuFrame = "singleplayer";
    Scene_MainMenu::menuTimer = 0;
    pointAt(icon.x, 140);
    frame();
    EXPECT_EQ(quadsOf(*m.saveListMenuData, {icon.over}).size(), 1u) << icon.page;
    pressAt(icon.x, 140);
    frame();
    releaseAt(icon.x, 140);
    // The press starts a change to the icon's page through nextMenu and records the row; menuFrame
    // and the scene stay put, so the row's own click did not fire.
    EXPECT_EQ(Scene_MainMenu::nextMenu, icon.page);
    EXPECT_EQ(m.toEdit, "Beta");
    EXPECT_EQ(m.toEditN, "Beta");
    EXPECT_EQ(Scene_MainMenu::menuFrame, "singleplayer") << "the world was not opened";
    EXPECT_EQ(main.currentScene, main.mainMenuScene);
  }
  // Pressing edit also fills the rename box from the row's shown name.
  EXPECT_EQ(m.editWorldName, "Beta");
}

TEST_F(MenuPages, AnEmptyListSaysSoAndTheNewWorldBarStartsANamelessWorldWithARandomSeed) {
  Scene_MainMenu& m = onWorldList();
  pointAt(450, 300);
  frame();
  EXPECT_TRUE(drawnLastFrame("There are no saved worlds yet."));
  // With no worlds, the new-world bar is the one under y 253.
  pointAt(450, 253);
  frame();
  pressAt(450, 253);
  frame();
  EXPECT_EQ(m.newWorldName, "Nameless");
  ASSERT_TRUE(m.newWorldSeed);
  EXPECT_FALSE(m.newWorldSeed->empty());
  EXPECT_LE(m.newWorldSeed->size(), 8u);
  // The random seed is one to eight decimal digits.
  EXPECT_EQ(m.newWorldSeed->find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(Scene_MainMenu::nextMenu, "newWorld");
}

// The shown name comes from the settings store, which can be edited by hand:
// the list, the rename box and the pages lay out only what they show of it,
// and the store keeps it whole.
TEST_F(MenuPages, AShownNameOfAnyLengthLaysOutOnlyWhatThePagesShow) {
  std::string name;
  while (name.size() < 10'000'000) name += "Soak the long named world ";
  listWorld("Soak", 1, name);
  Scene_MainMenu& m = onWorldList();
  // Every cached text entity must have a key under 1000 bytes and a size and length under 300, and
  // toEditN must stay cut, on each page visited.
  auto laidOutIsBounded = [&](const std::string& where) {
    for (const auto& [key, entry] : TextCache::entityCache) {
      EXPECT_LT(key.size(), 1000u) << where;
      // The pool keeps its slots after a cut: a text laid out whole once
      // shows here.
      EXPECT_LT(entry.entity->size, 300) << where << ": " << key.substr(0, 40);
      EXPECT_LT(entry.entity->length(), 300) << where << ": " << key.substr(0, 40);
    }
    EXPECT_LT(m.toEditN.size(), 1000u) << where;
  };
  auto rowText = [&] {
    for (const auto& [key, entry] : TextCache::entityCache) {
      // The row's entry is found by its key starting with "t_Soak" and ending with its target; an
      // empty string comes back when there is none.
      if (key.starts_with("t_Soak") && key.ends_with("world_Soak")) return entry.entity->utf8Text();
    }
    return std::string();
  };

  pointAt(450, 300);
  frame();
  laidOutIsBounded("the list");
  const std::string row = rowText();
  EXPECT_GT(row.size(), 40u);
  // The cut name is a prefix of the full one and longer than 40 bytes.
  EXPECT_EQ(name.compare(0, row.size(), row), 0) << "the row shows the name from its start";
  pointAt(300, 114);
  frame();
  laidOutIsBounded("the hovered row");

  struct Case {
    double iconX;
    const char* page;
  } icons[] = {{647, "worldInfo"}, {682, "editWorld"}, {712, "confirmDelete"}};
  for (const Case& icon : icons) {
    // Reopens the list before each icon so the click starts from it.
    onWorldList();
    clickThrough(icon.iconX, 114);
    ASSERT_EQ(Scene_MainMenu::menuFrame, icon.page);
    frame();
    laidOutIsBounded(icon.page);
    EXPECT_EQ(m.toEditN.compare(0, 26, "Soak the long named world "), 0) << icon.page;
  }
  // The phrase without its trailing space is exactly 25 characters.
  EXPECT_EQ(m.editWorldName, "Soak the long named world") << "the rename box holds its 25 characters";
  EXPECT_EQ(GlobalSave::saveList.find("Soak")->visibleName, name) << "the list keeps the name whole";
}

}  // namespace
