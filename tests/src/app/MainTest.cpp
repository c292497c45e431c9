/*
 * Tests the game's root object: its start-up state, initialize, frame timing with fixed steps,
 * version numbers, screenshot names, key and mouse handling, and what exit does to worlds and
 * their stores. A PinnedClock sets the time the code reads, so frame times and double presses are
 * exact, and a fake window takes the real one's place. The key tests build a game scene over a
 * fresh World. The exit tests reuse the game scene fixture so that a world is playing when onExit
 * is dispatched.
 */
#include "app/Main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "app/GlobalSave.h"
#include "app/Language.h"
#include "content/BlockInfo.h"
#include "orvane/AssetManager.h"
#include "orvane/Log.h"
#include "orvane/Random.h"
#include "orvane/Scene.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/screens/SplashScreen.h"
#include "scenes/Scene_Game.h"
#include "scenes/Scene_MainMenu.h"
#include "src/app/GameState.h"
#include "src/scenes/GameSceneFixture.h"
#include "support/FakeWindow.h"
#include "support/FullDisk.h"
#include "support/PinnedClock.h"
#include "support/StorageTestFolder.h"
#include "world/World.h"

namespace {

using orvane::Value;

using orvane::test::PinnedClock;

TEST(MainRoot, TheRootIsTheRunningInstanceWithTheLogoAsItsStartUpScreen) {
  Main app;
  EXPECT_EQ(Main::Instance, &app);
  EXPECT_EQ(orvane::Orvane::instance(), &app);
  EXPECT_TRUE(std::dynamic_pointer_cast<orvane::screens::SplashScreen>(app.splash));
  // lastTime starts at 1000.0 / 120 ms, one step at 120 per second, and the smoothed rate starts
  // at 50.
  EXPECT_EQ(app.lastTime, 8.333333333333334);
  EXPECT_EQ(app.fpsSW2Smoothed, 50);
  EXPECT_FALSE(app.currentScene);
}

TEST(MainRoot, InitializeSetsUpTheSceneThenLanguageSettingsAndTables) {
  GameState state;
  StorageTestFolder storage;
  orvane::test::FakeWindow window{1280, 720};
  Main app;
  app.setMeta("company", "Quenbrook");
  app.setMeta("file", "Stonewick 2");
  app.setWindow(&window);
  app.initialize();
  EXPECT_EQ(app.scene->get_width(), 900);
  EXPECT_EQ(app.scene->get_height(), 360);
  EXPECT_EQ(app.scene->backgroundColor->get_hex(), 0xFF011F2Du);
  EXPECT_EQ(Main::screenWidth, 900);
  EXPECT_EQ(Main::screenHeight, 360);
  EXPECT_EQ(app.viewportScale, 0);
  EXPECT_EQ(Language::version, "Alpha 0.8.1");
  EXPECT_TRUE(GlobalSave::localStorage);
  EXPECT_EQ(window.frameRate(), 144) << "the settings' limit replaces the start's 30";
  EXPECT_EQ(Language::tableRebuilds.size(), 2u) << "blocks, then objects";
  app.setWindow(nullptr);
}

TEST(MainRoot, KeysAndReleasesReachTheEnginesInputState) {
  orvane::test::FakeWindow window;
  Main app;
  app.setWindow(&window);
  app.scene->setDimensions(900, 360, true);
  app.onKeyDown('w', 0);
  EXPECT_EQ(app.keyDown('w'), 1);
  app.onMouseDown(30, 40, 0);
  app.onMouseUp(30, 40, 0);
  // After a press and release, mouseDown reads 0 and mouseUp reads 1.
  EXPECT_EQ(app.mouseDown(), 0);
  EXPECT_EQ(app.mouseUp(), 1);
  app.setWindow(nullptr);
}

TEST(MainTiming, FrameTimeAndFixedSteps) {
  // Each case sets lastTime and the accumulator, pins the clock at now, and gives timeDelta in
  // seconds, the number of 1/120 s steps, and what is left over. For 30 ms, 0.03 s is 3.6 steps,
  // so 3 run and 0.03 - 0.025 = 0.005 remains. For 4 ms onto 5 ms, 0.009 s gives 1 step with 0.009
  // - 0.008333 = 0.000667 left. A 2 s stall with 0.008 s already waiting holds 240 steps but runs
  // 100, and keeps only fmod(2.008, 1/120). The first frame, 100 - 8.333 ms, is exactly 11 steps.
  struct Case {
    const char* what;
    double lastTime, accumulator;
    std::int32_t now;
    double timeDelta;
    std::int32_t steps;
    double remainder;
  } cases[] = {
      {"first frame after start", 8.333333333333334, 0, 100, 0.09166666666666666, 11, 0},
      {"30 ms, empty accumulator", 1000, 0, 1030, 0.03, 3, 0.005},
      {"4 ms", 1000, 0, 1004, 0.004, 0, 0.004},
      {"4 ms onto 5 ms", 1000, 0.005, 1004, 0.004, 1, 0.000666666666666667},
      {"a 2-second stall is capped, the rest dropped", 1000, 0.008, 3000, 2.0, 100, std::fmod(2.008, 1.0 / 120)},
      {"no time at all counts 1 ms", 1000, 0, 1000, 0.001, 0, 0.001},
      {"a clock behind the last frame counts 1 ms", 1000, 0, 900, 0.001, 0, 0.001},
  };
  PinnedClock clock;
  for (const Case& c : cases) {
    Main main;
    main.lastTime = c.lastTime;
    main.timeAccumulator = c.accumulator;
    clock.now = c.now;
    main.calculateDeltaTime();
    EXPECT_NEAR(main.timeDelta, c.timeDelta, 1e-12) << c.what;
    EXPECT_EQ(main.performCount, c.steps) << c.what;
    EXPECT_NEAR(main.timeAccumulator, c.remainder, 1e-9) << c.what;
    EXPECT_GE(main.timeAccumulator, 0) << c.what;
    EXPECT_LT(main.timeAccumulator, 1.0 / 120) << c.what;
    EXPECT_EQ(main.lastTime, c.now) << c.what;
    // fpsSW2 is the inverse of the delta, and the smoothed value moves a tenth of the way from 50
    // toward it.
    EXPECT_NEAR(main.fpsSW2, 1 / c.timeDelta, 1e-6) << c.what;
    EXPECT_NEAR(main.fpsSW2Smoothed, 50 + (1 / c.timeDelta - 50) * 0.1, 1e-6) << c.what;
  }
}

TEST(MainTiming, VersionNumbers) {
  // As the cases show, parts are combined as total * 1000 + part, and fewer than four parts are
  // padded with zero parts. So 0.8.1 gives ((0 * 1000 + 8) * 1000 + 1) * 1000 = 8001000, and "
  // 7.-1" gives (7 * 1000 - 1) * 1000000 = 6999000000. Text after a part's digits is ignored, 0x10
  // reads as 16, and a part too large for int32 is held at 2147483647. A total past int64 is held
  // at its maximum.
  struct Case {
    const char* version;
    std::int64_t number;
  } cases[] = {
      {"0.8.1", 8001000},
      {"1.0", 1000000000},
      {"0.10.0", 10000000},
      {"0.9.9", 9009000},
      {"1.2.3.4", 1002003004},
      {"no digits", 0},
      {"", 0},
      {"2.2", 2002000000},
      {"2.148", 2148000000},
      {"3.0", 3000000000},
      {"10.0.0", 10000000000},
      {"0x10.1", 16001000000},
      {" 7.-1", 6999000000},
      {"1.2.3.4.5", 1002003004005},
      {"0.8.1beta", 8001000},
      {"99999999999.0", 2147483647000000000},
      {"1.1.1.1.1.1.1.1", std::numeric_limits<std::int64_t>::max()},
  };
  for (const Case& c : cases) EXPECT_EQ(Main::versionToNumber(c.version), c.number) << c.version;
  EXPECT_LT(Main::versionToNumber("-1.1.1.1.1.1.1.1"), 0) << "saturates instead of overflowing";
  EXPECT_GT(Main::versionToNumber("0.10.0"), Main::versionToNumber("0.9.9"));
  // Versions of this kind must rank above the game's own version.
  EXPECT_GT(Main::versionToNumber("2.2"), Main::versionToNumber(Main::VERSION));
  EXPECT_GT(Main::versionToNumber("3.0.0"), Main::versionToNumber("2.9.9"));
}

TEST(MainScreenshot, NameHoldsDateAndTime) {
  std::tm a{};
  a.tm_year = 2024 - 1900;
  a.tm_mon = 1;
  a.tm_mday = 3;
  a.tm_hour = 9;
  a.tm_min = 5;
  a.tm_sec = 7;
  // tm_mon counts from 0 and tm_year from 1900, so this is February. The hour is written without a
  // leading zero while minutes and seconds keep two digits, which gives 90507 here and 00000 at
  // midnight.
  EXPECT_EQ(Main::screenshotName(a), "Stonewick-2_240203-90507.png");
  std::tm b{};
  b.tm_year = 2023 - 1900;
  b.tm_mon = 11;
  b.tm_mday = 25;
  b.tm_hour = 14;
  EXPECT_EQ(Main::screenshotName(b), "Stonewick-2_231225-140000.png");
  b.tm_min = 30;
  EXPECT_EQ(Main::screenshotName(b), "Stonewick-2_231225-143000.png");
  std::tm c{};
  c.tm_year = 2000 - 1900;
  c.tm_mon = 0;
  c.tm_mday = 1;
  EXPECT_EQ(Main::screenshotName(c), "Stonewick-2_000101-00000.png");
}

// --- keys --------------------------------------------------------------------------

constexpr std::int32_t kEscape = 27, kTab = 9, kE = 101, kW = 119, kLeftShift = 0x400000E1;
constexpr std::int32_t kF1 = 0x4000003A, kF3 = 0x4000003C;

class MainKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    main.setWindow(&window);
    main.calculatedFPS = 60;
    world = std::make_shared<World>();
    // The player mob starts as an empty map, so collisionMode reads null until a double press sets
    // it.
    world->mobs.set("char", Value::map());
    main.gameScene = scenes::Scene_Base::create<scenes::Scene_Game>("game", main.scene, world);
    main.currentScene = main.gameScene;
  }
  void TearDown() override { main.setWindow(nullptr); }

  void press(std::int32_t key, std::int32_t modifier = 0) { main.onKeyDown(key, modifier); }
  void release(std::int32_t key) { main.onKeyUp(key, 0); }
  // Frames of 17 ms: a double press is timed on the clock.
  void nextFrame() {
    ++main.tick;
    clock.now += 17;
  }
  std::string collisionMode() const { return world->mobs.get("char").get("collisionMode").toString(); }
  void doublePressW() {
    press(kW);
    nextFrame();
    release(kW);
    nextFrame();
    press(kW);
    nextFrame();
    release(kW);
    nextFrame();
  }

  PinnedClock clock;
  Main main;
  orvane::test::FakeWindow window;
  std::shared_ptr<World> world;
};

TEST_F(MainKeys, NumberKeysPickTheHotbarSlot) {
  // Keys 49 to 57 are the characters 1 to 9 and pick slots 0 to 8; 48, the character 0, picks slot
  // 9.
  for (std::int32_t key = 49; key <= 57; ++key) {
    press(key);
    EXPECT_EQ(world->selectedInventoryItem, key - 49);
    EXPECT_FALSE(main.keyEventCancelled);
    release(key);
  }
  press(48);
  EXPECT_EQ(world->selectedInventoryItem, 9) << "0 is the tenth slot";
}

TEST_F(MainKeys, GameKeysDoNothingOutsideTheGameScene) {
  main.currentScene = scenes::Scene_Base::create<scenes::Scene_MainMenu>("mainMenu", main.scene);
  for (std::int32_t key : {49, 48, kE, kF1, kF3}) {
    press(key);
    release(key);
  }
  EXPECT_EQ(world->selectedInventoryItem, 0);
  EXPECT_EQ(static_cast<int>(main.gameScene->currentInventory.type), 0);
  EXPECT_FALSE(main.gameScene->cinematic);
  EXPECT_FALSE(main.gameScene->debugMenu);
}

TEST_F(MainKeys, FunctionKeysToggleOncePerDeliveredEventAndAreCancelled) {
  press(kF1);
  EXPECT_TRUE(main.gameScene->cinematic);
  EXPECT_TRUE(main.keyEventCancelled);
  press(kF1);  // an auto-repeat
  EXPECT_FALSE(main.gameScene->cinematic);
  press(kF3);
  EXPECT_TRUE(main.gameScene->debugMenu);
  EXPECT_TRUE(main.keyEventCancelled);
  // Tab is cancelled too, while E opens the main inventory and is not cancelled.
  press(kTab);
  EXPECT_TRUE(main.keyEventCancelled);
  press(kE);
  EXPECT_FALSE(main.keyEventCancelled);
  EXPECT_EQ(static_cast<int>(main.gameScene->currentInventory.type), 1);
  EXPECT_EQ(main.gameScene->currentInventory.id, "") << "the main screen keeps no id";
}

TEST_F(MainKeys, DoublePressingWSwitchesFlyingOnlyInCreative) {
  doublePressW();
  // In survival a double press leaves collisionMode unset.
  EXPECT_EQ(collisionMode(), "null") << "survival";
  world->gameMode = "creative";
  // A hundred 17 ms frames, 1.7 s, keep the next press from counting as the second press of a
  // double press.
  for (int i = 0; i < 100; ++i) nextFrame();
  press(kW);
  EXPECT_EQ(collisionMode(), "null") << "a single press";
  nextFrame();
  release(kW);
  nextFrame();
  press(kW);
  EXPECT_EQ(collisionMode(), "walking") << "missing becomes walking";
  release(kW);
  for (int i = 0; i < 100; ++i) nextFrame();
  doublePressW();
  EXPECT_EQ(collisionMode(), "flying");
  for (int i = 0; i < 100; ++i) nextFrame();
  doublePressW();
  EXPECT_EQ(collisionMode(), "walking");
  // With left shift held, the double press that would toggle between walking and flying gives
  // noclip.
  press(kLeftShift);
  for (int i = 0; i < 100; ++i) nextFrame();
  doublePressW();
  EXPECT_EQ(collisionMode(), "noclip");
}

TEST_F(MainKeys, EscapeLeavesTheFullscreenTheMaximizeButtonMade) {
  // Maximized leads into fullscreen (once the game root listens).
  main.onWindowResize(900, 360);
  EXPECT_FALSE(window.fullscreen()) << "not listening before initialize";

  struct Case {
    const char* what;
    bool gameCurrent, paused;
    bool leaves;
  } cases[] = {
      {"in the menu", false, false, true},
      {"in a paused game", true, true, true},
      {"in a running game the scene handles it", true, false, false},
  };
  for (const Case& c : cases) {
    window.setFullscreen(true);
    // The cache is set together with the window, so the test can check that both are cleared
    // together.
    main.fullscreenCache = true;
    main.gameScene->paused = c.paused;
    main.gameScene->loadingImportantChunks = false;
    main.currentScene = c.gameCurrent ? std::static_pointer_cast<scenes::Scene_Base>(main.gameScene)
                                      : scenes::Scene_Base::create<scenes::Scene_MainMenu>("m", main.scene);
    nextFrame();
    press(kEscape);
    EXPECT_EQ(window.fullscreen(), !c.leaves) << c.what;
    EXPECT_EQ(main.fullscreenCache, !c.leaves) << c.what;
    // When Escape leaves fullscreen the press is not recorded as held, so scenes do not also act
    // on it.
    EXPECT_EQ(main.keyDown(kEscape), c.leaves ? 0 : 1) << c.what << ": whether scenes see the press";
    release(kEscape);
  }
}

TEST_F(MainKeys, MouseUpRunsTheHookOnceAndRecordsTheHold) {
  int runs = 0;
  main.runOnMouseUpEvent = [&] { ++runs; };
  main.waitingForMouseUp = true;
  main.onMouseDown(10, 10, 0);
  // Four frames pass between press and release, so the hold is recorded as 4.
  for (int i = 0; i < 4; ++i) nextFrame();
  main.onMouseUp(10, 10, 0);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(main.runOnMouseUpEvent);
  EXPECT_EQ(main.lastMouseDownDuration, 4);
  EXPECT_FALSE(main.waitingForMouseUp);
  main.waitingForMouseUp = true;
  main.runOnMouseUpEvent = [&] { ++runs; };
  main.onMouseUp(10, 10, 2);
  EXPECT_EQ(runs, 1) << "only the left button runs it";
  EXPECT_FALSE(main.waitingForMouseUp) << "any button clears the wait";
}

// --- exit --------------------------------------------------------------------------

using MainExit = GameSceneTest;

TEST_F(MainExit, AnOpenScreenThatCannotBePutAwayStillLetsTheWorldAndItsStoresSave) {
  // The game starts at the given place; a gold block is set and the player moved so the saved
  // stores show both.
  auto game = playing(10.5, 201);
  ASSERT_TRUE(world->setFG(12, 150, "gold_block"));
  placePlayer(11.25, 201);
  game->showInventory(scenes::INVENTORY_TYPE::MAIN, "");
  game->inCrafting = {Item("coal", 3)};
  // The first number drawn is the spin of the coal dropped as the screen is
  // put away: it fails, and every later draw succeeds.
  bool failed = false;
  // setSource returns the previous source, so this first call only fetches it, and the wrapper
  // below hands every later draw to it.
  orvane::Random::Source pinned = orvane::Random::setSource({});
  orvane::Random::setSource([&]() -> double {
    if (!failed) {
      failed = true;
      throw std::runtime_error("no numbers left");
    }
    return pinned();
  });
  orvane::LogCapture log;
  // The thrown error is logged rather than passed out of the dispatch, and the stores still save.
  EXPECT_NO_THROW(main.onExit.dispatch(0));
  orvane::Random::setSource(pinned);
  // As the program does on its way out.
  orvane::platform::FileSystem::waitForBackgroundWrites();
  EXPECT_TRUE(failed) << "the put-away reached the drop";
  EXPECT_TRUE(log.contains("no numbers left")) << log.text();

  // Reads a whole store file as bytes; a file that cannot be opened gives an empty string.
  auto plain = [this](const std::string& file) {
    std::ifstream in(storePath(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // The data store is read back with the engine's unserializer, and the player's x must match the
  // 11.25 placed above.
  EXPECT_EQ(orvane::Unserializer::read(plain("play/data")).get("char").get("x").toNumber(), 11.25)
      << "the world's data store was written";
  EXPECT_NE(plain("play/0").find("gold_block"), std::string::npos) << "the region with the placed block";
}

// A world whose save fails as the window closes, the one played or a new
// one still generating: the program's error box tells it, in the game's
// words with the fault in a line, and the world is closed, so nothing of it
// tries again on the way out. A save that goes through shows no box.
TEST_F(MainExit, AWorldThatCannotBeSavedAtExitIsToldInTheErrorBox) {
  struct Case {
    const char* world;
    bool played;
    bool full;
  } cases[] = {{"played_full", true, true}, {"generating_full", false, true}, {"played_fine", true, false}};
  // The variable makes errors go to the log instead of a box, and it is removed at the end only if
  // it was not set before.
  const bool boxesOff = std::getenv("STONEWICK_NO_MESSAGE_BOX") != nullptr;
  setenv("STONEWICK_NO_MESSAGE_BOX", "1", 1);
  Language::initLanguage();
  // The expected box text: the game's own words, then the fault on a new line.
  const std::string box = "Error: " + Language::get("SAVE_FAILED_AT_EXIT") + "\nCannot write ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world);
    // The previous case's world is closed before a new one is made under a different store name.
    if (world) world->close();
    world = World::fromNew(c.world, fixture::worldStore(c.world), 1234, "survival");
    World::currentGame = world;
    // Without a game scene the generating case exits with no world in play; played cases start a
    // scene again.
    main.gameScene.reset();
    if (c.played) playing(10.5, 201);
    ASSERT_TRUE(world->setFG(12, 150, "gold_block"));
    orvane::LogCapture log;
    {
      // The full disk lasts only inside this block, so writes after it go through.
      std::optional<FullDisk> disk;
      if (c.full) disk.emplace();
      main.onExit.dispatch(0);
    }
    EXPECT_EQ(log.contains(box), c.full) << log.text();
    EXPECT_TRUE(log.contains("No space left on device\n") || !c.full) << log.text();
    // No second save attempt may be logged, which shows the world was closed after the failure.
    EXPECT_EQ(log.text().find("could not be saved at exit"), std::string::npos) << "tried again: " << log.text();
    EXPECT_TRUE(world->isClosed());
    // Closing removes the exit handlers of both the world and its save file.
    EXPECT_FALSE(main.onExit.has(world.get()));
    EXPECT_FALSE(main.onExit.has(world->saveFile.get()));
    std::ifstream region(storePath(std::string(c.world) + "/0"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(region)), std::istreambuf_iterator<char>());
    // The region file holds the placed block only when the disk had space.
    EXPECT_EQ(text.find("gold_block") != std::string::npos, !c.full);
  }
  if (!boxesOff) unsetenv("STONEWICK_NO_MESSAGE_BOX");
}

}  // namespace
