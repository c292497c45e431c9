// The page state the main menu and the pause menu share, run in scripted
// frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GlobalSave.h"
#include "app/SaveFileMeta.h"
#include "app/Textures.h"
#include "scenes/Scene_MainMenu.h"

namespace {

using scenes::Scene_MainMenu;

// Puts the three statics back afterwards: they live for the whole run.
class MenuPageState : public ::testing::Test {
 protected:
  void SetUp() override { setState("main", "", 0); }
  void TearDown() override {
    setState("main", "", 0);
    GlobalSave::reset();
    Textures::texturePackError.clear();
    Textures::texturePackSuccess.clear();
  }
  // menuFrame is the page drawn, nextMenu the page asked for, and menuTimer the transition time
  // left. All three are statics.
  static void setState(const std::string& frame, const std::string& next, double timer) {
    Scene_MainMenu::menuFrame = frame;
    Scene_MainMenu::nextMenu = next;
    Scene_MainMenu::menuTimer = timer;
  }
};

// One thing that happens in a frame: a page change (with a screen, or none
// for the default), a page shown at once, or a transition step.
struct Step {
  // CHANGE and CHANGE_DEFAULT call changeMenuScreen, SHOW calls showMenuScreen, and FRAME runs one
  // transition step of timeDelta seconds.
  enum Kind { CHANGE, CHANGE_DEFAULT, SHOW, FRAME } kind;
  std::string screen;
  double timeDelta = 0;
};
Step change(std::string screen) { return {Step::CHANGE, std::move(screen)}; }
Step changeToDefault() { return {Step::CHANGE_DEFAULT, ""}; }
Step show(std::string screen) { return {Step::SHOW, std::move(screen)}; }
Step frame(double timeDelta) { return {Step::FRAME, "", timeDelta}; }

// The cases give the timing. A change sets the timer to 1, and each frame takes off five times its
// delta: 0.09 s leaves 0.55, 0.1 s reaches the half mark 0.5, where the asked-for page appears,
// and 0.2 s reaches 0. The timer stops at 0. A page shown before the half mark ends the change;
// one shown after it stays while the timer runs out.
TEST_F(MenuPageState, TheTransitionShowsTheLastPageAskedForAfterATenthOfASecond) {
  struct Case {
    const char* what;
    std::string frame, next;
    double timer;
    std::vector<Step> steps;
    std::string shown;
    double timerAfter;
  } cases[] = {
      {"no argument goes to main", "settings", "", 0, {changeToDefault(), frame(0.1)}, "main", 0.5},
      {"before 0.1 s the old page stays", "main", "", 0, {change("help"), frame(0.09)}, "main", 0.55},
      {"at 0.1 s the new page shows", "main", "", 0, {change("help"), frame(0.1)}, "help", 0.5},
      {"the timer runs out after 0.2 s", "main", "", 0, {change("help"), frame(0.1), frame(0.1)}, "help", 0},
      {"a long frame stops the timer at 0", "main", "", 0, {change("help"), frame(1)}, "help", 0},
      {"a second change restarts the timer",
       "main",
       "",
       0,
       {change("help"), frame(0.05), change("credits"), frame(0.05)},
       "main",
       0.75},
      {"and the last page asked for shows",
       "main",
       "",
       0,
       {change("help"), frame(0.05), change("credits"), frame(0.05), frame(0.05)},
       "credits",
       0.5},
      {"with the timer at 0 a page shown stays", "main", "singleplayer", 0, {show("failLoad"), frame(0.1)},
       "failLoad", 0},
      {"a page shown before half time ends the change",
       "main",
       "",
       0,
       {change("settings"), frame(0.02), show("failLoad"), frame(0.08)},
       "failLoad",
       0},
      {"a page shown after half time stays: a world opened as its list came in",
       "main",
       "",
       0,
       {change("singleplayer"), frame(0.12), show("main"), frame(0.02), frame(0.1)},
       "main",
       0},
      {"and a change asked for after it runs as any",
       "main",
       "",
       0,
       {change("singleplayer"), frame(0.12), show("main"), change("settings"), frame(0.1)},
       "settings",
       0.5},
  };
  for (const Case& c : cases) {
    // Each case sets all three statics from its own start, since they carry over from the case
    // before.
    setState(c.frame, c.next, c.timer);
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case Step::CHANGE: Scene_MainMenu::changeMenuScreen(step.screen); break;
        case Step::CHANGE_DEFAULT: Scene_MainMenu::changeMenuScreen(); break;
        case Step::SHOW: Scene_MainMenu::showMenuScreen(step.screen); break;
        case Step::FRAME: Scene_MainMenu::runMenuTransition(step.timeDelta); break;
      }
    }
    EXPECT_EQ(Scene_MainMenu::menuFrame, c.shown) << c.what;
    EXPECT_NEAR(Scene_MainMenu::menuTimer, c.timerAfter, 1e-12) << c.what;
    EXPECT_GE(Scene_MainMenu::menuTimer, 0) << c.what;
  }
}

TEST_F(MenuPageState, AnyChangeClearsTheTexturePackMessagesAndTheWorldListIsRebuiltForItsPage) {
  // Reset so that the save list holds only w1.
  GlobalSave::reset();
  auto meta = std::make_shared<SaveFileMeta>(orvane::Value::map({{"name", "w1"}, {"date", 5}}));
  GlobalSave::saveList.set("w1", meta);
  Textures::texturePackError = "bad pack";
  Textures::texturePackSuccess = "good pack";

  Scene_MainMenu::changeMenuScreen("settings");
  EXPECT_EQ(Textures::texturePackError, "");
  EXPECT_EQ(Textures::texturePackSuccess, "");
  // A change to any page clears both texture pack messages, but only the singleplayer page
  // rebuilds organizedSaveList.
  EXPECT_TRUE(GlobalSave::organizedSaveList.empty()) << "other pages leave the list alone";

  Scene_MainMenu::changeMenuScreen("singleplayer");
  EXPECT_EQ(GlobalSave::organizedSaveList, (std::vector<std::string>{"w1"})) << "built before the page shows";
  // The change has only started the transition, so main is still drawn even though the list is
  // already built.
  EXPECT_EQ(Scene_MainMenu::menuFrame, "main");
}

}  // namespace
