/*
 * Tests Scene_Game through the GameSceneTest fixture: entering with main.playWorld, camera and
 * cursor arithmetic, loading regions around the view, the clock and relighting, Escape, the pause
 * and the inventory, the hotbar and tooltips, the work at the end of each frame, and enterWorld.
 * Most tests start from playing(), set screen, pointer or world fields, run whole frames with
 * frame(), then read the scene or world back. The lighting cache and the MobPhysicsChar camera and
 * sleep fields are static and outlive a world, so some tests check that they are reset on entry.
 * Pixel numbers in the cases take the screen centre as (450, 180) and a block as 16 pixels at zoom
 * 1.
 */
#include "scenes/Scene_Game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "lighting/Lighting.h"
#include "orvane/Log.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/platform/FileSystem.h"
#include "scenes/Scene_Sky.h"
#include "src/scenes/GameSceneFixture.h"
#include "support/FullDisk.h"
#include "world/WorldChunk.h"

namespace {

using orvane::platform::Cursor;
using orvane::platform::FileSystem;
using scenes::INVENTORY_TYPE;
using scenes::Scene_Game;

constexpr std::int32_t kEscape = 27;

// --- construction ------------------------------------------------------------------

TEST_F(GameSceneTest, TheCameraStartsOnThePlayerAndTheSkyFollowsTheWorldsTime) {
  placePlayer(-12.25, 180);
  // The camera is the negated player position: x -12.25 gives camX 12.25, and y 180 gives camY
  // -180.
  auto game = main.playWorld(main.scene, world);
  EXPECT_EQ(game->camX, 12.25);
  EXPECT_EQ(game->camY, -180);
  EXPECT_TRUE(game->initialLoadingWorld);
  EXPECT_TRUE(game->loadingImportantChunks);
  EXPECT_TRUE(game->isPaused()) << "loading counts as paused";
  ASSERT_TRUE(game->sky);
  EXPECT_EQ(game->sky->weatherAndTime, &world->weatherAndTime);
  EXPECT_FALSE(game->sky->menu);
  ASSERT_EQ(game->activeChildScenes.size(), 1u);
  EXPECT_EQ(game->activeChildScenes[0].first, "menuSky");
  EXPECT_EQ(main.currentScene, game);

  // With both coordinates removed, entering again must read them as 0 instead of failing.
  player().remove("x");
  player().remove("y");
  auto again = main.playWorld(main.scene, world);
  EXPECT_EQ(again->camX, 0) << "a missing position reads as 0";
  EXPECT_EQ(again->camY, 0);
}

TEST_F(GameSceneTest, ASecondWorldInOneRunStartsThePerPlayStateAfreshAndLeavesTheFirst) {
  auto first = playing();
  // The first world lit an entity at (1, 2) and emptied its cache a moment
  // ago by its own clock.
  Lighting::lightingCache[Lighting::cacheKey(1, 2)] = 0xFF112233u;
  // This is a time by the first world's clock; the second world's gameTime of 50 must replace it.
  Lighting::lastLightingCacheClear = 30;
  mobs::MobPhysicsChar::camXTmp = 40;
  mobs::MobPhysicsChar::camYTmp = -3;
  mobs::MobPhysicsChar::canSleep = true;
  mobs::MobPhysicsChar::skyCamera = orvane::Point(5, 6);
  mobs::MobPhysicsChar::lastSleepFrame = 77;
  mobs::MobPhysicsChar::sleepProgression = 0.5;
  mobs::MobPhysicsChar::sleepProgressionSpeed = 0.1;
  EXPECT_TRUE(main.onExit.has(world.get()));

  // Entering the second world must empty the lighting cache, restart the minute count from the new
  // clock, reset every MobPhysicsChar static, and move the exit hook from the first world to the
  // second.
  auto second = World::fromNew("second", fixture::worldStore("second"), 99, "creative");
  second->gameTime = 50;
  auto game = main.playWorld(main.scene, second);
  EXPECT_TRUE(Lighting::lightingCache.empty());
  EXPECT_EQ(Lighting::lastLightingCacheClear, 50) << "the minute counts from the entry";
  EXPECT_EQ(Lighting::getBlockLight(*second, 1, 2), 0xFF000000u)
      << "a block the second world has not in memory is dark, not lit as the first world's was";
  EXPECT_EQ(main.gameScene, game);
  EXPECT_NE(game, first);
  EXPECT_EQ(mobs::MobPhysicsChar::camXTmp, 0);
  EXPECT_EQ(mobs::MobPhysicsChar::camYTmp, 0);
  EXPECT_FALSE(mobs::MobPhysicsChar::canSleep);
  EXPECT_EQ(mobs::MobPhysicsChar::skyCamera, orvane::Point());
  EXPECT_FALSE(mobs::MobPhysicsChar::lastSleepFrame);
  EXPECT_EQ(mobs::MobPhysicsChar::sleepProgression, 0);
  EXPECT_EQ(mobs::MobPhysicsChar::sleepProgressionSpeed, 0);
  EXPECT_FALSE(main.onExit.has(world.get())) << "the first world was left";
  EXPECT_TRUE(main.onExit.has(second.get()));
  main.gameScene.reset();
  main.currentScene.reset();
  second->close();
}

// --- camera and cursor ---------------------------------------------------------------

TEST_F(GameSceneTest, ZoomTargetFollowsThePointersDistanceFromTheCentre) {
  auto game = playing();
  // Zoom depends on the pointer's distance from the centre. Within a quarter of the width (225) it
  // is 2, beyond 0.375 of it (337.5) it is 1, and in between it is (1 - d/450)·4, which gives 2
  // and 1 at those two ends. (450, 0) is 180 away and so still 2, while (899, 0) is about 483 away
  // and so 1. A sleeping player always gets 2.
  struct Case {
    double x, y;
    bool sleeping;
    double zoom;
  } cases[] = {
      {450, 180, false, 2.0},          // the centre
      {450 + 225, 180, false, 2.0},    // a quarter of the width
      {450 + 281, 180, false, (1 - 281.0 / 450) * 4},  // between, linearly
      {450 + 337.5, 180, false, 1.0},  // 0.375 of the width
      {450 - 338, 180, false, 1.0},
      {899, 0, false, 1.0},
      {450, 0, false, 2.0},            // 180 away: within the quarter
      {899, 359, true, 2.0},           // sleeping: wherever the pointer is
      {450, 180, true, 2.0},
  };
  for (const Case& c : cases) {
    main.mouse = orvane::Point(c.x, c.y);
    player().set("state", c.sleeping ? "sleeping" : "default");
    EXPECT_DOUBLE_EQ(game->getMouseZoom(), c.zoom) << c.x << "," << c.y << (c.sleeping ? " sleeping" : "");
  }
}

TEST_F(GameSceneTest, TheFirstLoadedFrameTakesTheZoomTargetAtOnce) {
  placePlayer(10.5, 201);
  generated(-4, 4);
  // A pointer at the right edge is 450 from the centre, so the target is 1, and the first loaded
  // frame must jump straight to it; the second frame, pointing at the centre, eases only a third
  // of the way to 2.
  pointAt(900, 180);
  auto game = main.playWorld(main.scene, world);
  frame();
  EXPECT_EQ(game->screenZoom, 1.0);
  pointAt(450, 180);
  frame();
  EXPECT_DOUBLE_EQ(game->screenZoom, 1.0 + (2.0 - 1.0) / 3) << "then only the world pass eases it, a third a frame";
}

TEST_F(GameSceneTest, TheCursorMapsToTheBlockUnderItAndItsDistanceFromThePlayer) {
  auto game = playing();
  world->setFG(-11, 200, "dirt");
  world->setBG(-11, 200, "stone");
  // The camera sits on the player, so the screen centre is the player's point. The cell is the
  // floor of x + (mx-450)/(16·zoom) and of y - (my-180)/(16·zoom). distX is the column minus the
  // player's column (the floor of x), and distY is the row minus the player's row (the ceiling of
  // y) minus one. With the player at (10.5, 201) and the pointer at (289, 196) at zoom 1, x is
  // 0.4375, so column 0, and the row is 200, giving distX -10 and distY -2.
  struct Case {
    double playerX, playerY, zoom, mx, my;
    std::int32_t x, y;
    double distX, distY;
  } cases[] = {
      {10.5, 201, 1, 450, 180, 10, 201, 0, -1},
      {10.5, 201, 1, 466, 164, 11, 202, 1, 0},
      {10.5, 201, 2, 466, 164, 11, 201, 1, -1},   // half as far at zoom 2
      {10.5, 201, 1, 289, 196, 0, 200, -10, -2},
      {-10.5, 201, 1, 450, 181, -11, 200, 0, -2},  // negative columns floor down
      {-10.5, 201, 1, 441, 180, -12, 201, -1, -1},
      {-10.5, 201, 1, 442, 180, -11, 201, 0, -1},
      {-10.5, 201, 1, 458, 180, -10, 201, 1, -1},
      {-0.25, 200.5, 1, 450, 180, -1, 200, 0, -2},
      {0.25, 0.5, 1, 450, 200, 0, -1, 0, -3},     // below the world's floor
  };
  for (const Case& c : cases) {
    placePlayer(c.playerX, c.playerY);
    game->camX = -c.playerX;
    game->camY = -c.playerY;
    game->screenZoom = c.zoom;
    main.mouse = orvane::Point(c.mx, c.my);
    game->mapCursor();
    EXPECT_EQ(game->mouseOverX, c.x) << c.playerX << " " << c.mx << "," << c.my;
    EXPECT_EQ(game->mouseOverY, c.y) << c.playerX << " " << c.mx << "," << c.my;
    EXPECT_EQ(game->distX, c.distX) << c.playerX << " " << c.mx << "," << c.my;
    EXPECT_EQ(game->distY, c.distY) << c.playerX << " " << c.mx << "," << c.my;
  }
  // A final case checks the block names: pointer y 190 maps to 201 - 10/16 = 200.375, so row 200,
  // which is the cell set to dirt over stone above.
  placePlayer(-10.5, 201);
  game->camX = 10.5;
  game->camY = -201;
  game->screenZoom = 1;
  main.mouse = orvane::Point(450, 190);
  game->mapCursor();
  EXPECT_EQ(game->mouseOverX, -11);
  EXPECT_EQ(game->mouseOverY, 200);
  EXPECT_EQ(game->mouseFG, "dirt");
  EXPECT_EQ(game->mouseBG, "stone");
}

// The player's row is the ceiling of its height; whatever number the record
// holds gives a row, as its column does.
TEST_F(GameSceneTest, ThePlayersCellIsAnIntegerForEveryPosition) {
  auto game = playing();
  const double inf = std::numeric_limits<double>::infinity();
  const std::int32_t top = 2147483647, bottom = -2147483647 - 1;
  // Positions outside int32 are clamped: NaN gives 0, +inf and 1e300 give the largest int32, and
  // their negatives give the smallest. Every case must come out as a real cell index.
  const struct {
    double at;
    std::int32_t column, row;
  } cases[] = {{10.5, 10, 11},       {-10.5, -11, -10}, {201, 201, 201},       {std::nan(""), 0, 0},
               {inf, top, top},      {-inf, bottom, bottom}, {1e300, top, top}, {-1e300, bottom, bottom}};
  for (const auto& c : cases) {
    placePlayer(c.at, c.at);
    const auto [column, row] = game->playerCell();
    EXPECT_EQ(column, c.column) << c.at;
    EXPECT_EQ(row, c.row) << c.at;
  }
}

TEST_F(GameSceneTest, OnScreenAcceptsWhatIsNearTheViewInUnzoomedPixels) {
  // The camera is put at 0 so that a point's pixel x is just x·16 + 450 at zoom 1.
  auto game = playing(0, 0);
  game->camX = 0;
  game->camY = 0;
  struct Case {
    double zoom, x, y, margin;
    bool shown;
  } cases[] = {
      {1, 0, 0, 100, true},
      {1, (450 + 99.9) / 16.0, 0, 100, true},  // sx = 999.9
      {1, (450 + 100) / 16.0, 0, 100, false},  // sx = W + 100
      {1, -(450 + 99.9) / 16.0, 0, 100, true},
      {1, -(450 + 100) / 16.0, 0, 100, false},  // sx = -100
      {1, 0, (180 + 99.9) / 16.0, 100, true},
      {1, 0, (180 + 100) / 16.0, 100, false},
      {1, 0, -(180 + 100) / 16.0, 100, false},
      {1, (450 + 1) / 16.0, 0, 0, false},  // no margin: just beyond the edge
      {1, (450 - 1) / 16.0, 0, 0, true},
      {2, (675 + 99) / 16.0, 0, 100, true},  // zoom 2 moves the centre to W/4
      {2, (675 + 100) / 16.0, 0, 100, false},
  };
  for (const Case& c : cases) {
    game->screenZoom = c.zoom;
    EXPECT_EQ(game->onScreen(c.x, c.y, c.margin), c.shown) << c.zoom << " " << c.x << "," << c.y << " " << c.margin;
  }
  game->screenZoom = 1;
  EXPECT_TRUE(game->onScreen((450 + 99) / 16.0, 0)) << "the margin defaults to 100";
  EXPECT_FALSE(game->onScreen((450 + 101) / 16.0, 0));
}

// --- loading around the view ---------------------------------------------------------

TEST_F(GameSceneTest, RegionsWithinTwoOfTheViewAreRequestedAndQueuedWhileUngenerated) {
  // The view covers the negated camX plus or minus 450/(16·zoom) columns; regions are 150 columns
  // wide, and two more regions are requested on each side. With camX 300.5 at zoom 1 the view
  // covers columns -328.6 to -272.4, which is regions -3 and -2, so regions -5 to 0 are requested.
  // At camX -0.5, zoom 2 narrows the view but it stays within regions -1 and 0.
  struct Case {
    double camX, zoom;
    std::int32_t from, to;
  } cases[] = {
      {-0.5, 1, -3, 2},
      {-0.5, 2, -3, 2},
      {-149.5, 1, -2, 3},
      {300.5, 1, -5, 0},
      {-3000, 1, 17, 22},
      {-1e12, 1, 2147483647, 2147483647},  // past the last region: only the last
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh world so that regions requested by an earlier case are not
    // among the keys.
    world->close();
    world = World::fromNew("play", fixture::worldStore("play"), 1234, "survival");
    auto game = std::make_shared<Scene_Game>("game", main.scene, world);
    game->camX = c.camX;
    game->screenZoom = c.zoom;
    game->checkIfImportantChunksNeedToBeLoaded();
    std::vector<std::int32_t> expected;
    for (std::int64_t rx = c.from; rx <= c.to; ++rx) expected.push_back(static_cast<std::int32_t>(rx));
    EXPECT_EQ(world->loadedRegions.keys(), expected) << c.camX;
    EXPECT_EQ(world->toGenerate.keys(), expected) << c.camX << ": queued in increasing order";
    EXPECT_FALSE(game->loadingImportantChunks) << c.camX;
  }
}

TEST_F(GameSceneTest, TheSceneIsLoadingWhileARegionWithinOneOfTheViewIsBeingRead) {
  auto game = std::make_shared<Scene_Game>("game", main.scene, world);
  game->camX = -0.5;  // regions -3 to 2 requested, -2 to 1 within one
  generated(-3, 2);
  struct Case {
    std::int32_t unread;
    bool loading;
  } cases[] = {{-2, true}, {1, true}, {0, true}, {-3, false}, {2, false}};
  // Only regions -2 to 1 lie within one region of the view, so an unread region at -3 or 2 is
  // requested but does not hold the scene in loading.
  for (const Case& c : cases) {
    Region* region = world->getRegion(c.unread * 150.0);
    region->isLoaded = false;
    region->generated = false;
    game->checkIfImportantChunksNeedToBeLoaded();
    EXPECT_EQ(game->loadingImportantChunks, c.loading) << c.unread;
    EXPECT_TRUE(world->toGenerate.empty()) << c.unread << ": a region being read is not queued";
    EXPECT_EQ(game->isPaused(), c.loading) << c.unread;
    // The region is restored after each case so that exactly one region is unread at a time.
    region->isLoaded = true;
    region->generated = true;
  }
}

TEST_F(GameSceneTest, NothingButTheLoadCheckRunsUntilTheRegionsAroundTheViewAreIn) {
  placePlayer(10.5, 201);
  generated(-4, 4);
  // An unread region 0 keeps the scene in its first load, and region 3, queued at stage 1, shows
  // whether generation waits during that load too.
  world->getRegion(0)->isLoaded = false;
  world->toGenerate.set(3, true);
  world->getRegion(3 * 150.0)->generated = false;
  world->getRegion(3 * 150.0)->genStage = 1;
  auto game = main.playWorld(main.scene, world);
  orvane::LogCapture log;
  press(kEscape);
  frame();
  release(kEscape);
  EXPECT_TRUE(game->initialLoadingWorld);
  EXPECT_FALSE(game->paused) << "Escape waits for the world";
  EXPECT_EQ(world->gameTime, 0);
  EXPECT_EQ(world->getRegion(3 * 150.0)->genStage, 1) << "no generation while loading";

  world->getRegion(0)->isLoaded = true;
  frame();
  frame();
  EXPECT_FALSE(game->initialLoadingWorld);
  EXPECT_GT(world->gameTime, 0);
  EXPECT_GT(world->getRegion(3 * 150.0)->genStage, 1);
  // find and rfind agree only when the entry line was logged exactly once across all three frames.
  EXPECT_EQ(log.text().find("Playing world play, the player at 10.5, 201"),
            log.text().rfind("Playing world play, the player at 10.5, 201"))
      << "said once: " << log.text();
  EXPECT_TRUE(log.contains("Playing world play")) << log.text();
}

// --- clock ---------------------------------------------------------------------------

TEST_F(GameSceneTest, TheWorldIsRelitWhenTheTimeOfDayCrossesIntoTheNextFortiethOfADay) {
  auto game = playing();
  WorldChunk* chunk = world->createChunk(1, 25);
  ASSERT_TRUE(chunk);
  world->loadedChunks.set(chunk->id, chunk->shared_from_this());
  // timeOfDay runs to 100 a day, so a fortieth is 2.5. A case relights only when it crosses a
  // multiple of 2.5: 9.9 to 10.1 crosses 10, 12.4 to 12.6 crosses 12.5, and 99.9 to 100.1 crosses
  // 100 and wraps, while 0.1 to 2.4 stays inside one fortieth.
  struct Case {
    double from, to;
    bool relit;
  } cases[] = {
      {9.9, 10.1, true}, {10.1, 10.3, false}, {12.4, 12.6, true}, {0.1, 2.4, false}, {99.9, 100.1, true},
  };
  for (const Case& c : cases) {
    // staleLighting at -1 marks the chunk as having no relight due, so any other value afterwards
    // means the step asked for one.
    chunk->staleLighting = -1;
    world->weatherAndTime.timeOfDay = c.from;
    double skyBefore = world->weatherAndTime.skySpot;
    // This timeDelta is chosen so that the clock, which adds 0.08333 per unit of timeDelta, lands
    // exactly on the case's end time.
    main.timeDelta = (c.to - c.from) / 0.08333;
    game->runTimeOfDay();
    EXPECT_NEAR(std::fmod(world->weatherAndTime.timeOfDay, 100), std::fmod(c.to, 100), 1e-9) << c.from;
    EXPECT_EQ(chunk->staleLighting != -1, c.relit) << c.from << " to " << c.to;
    EXPECT_GT(world->weatherAndTime.skySpot, skyBefore) << c.from;
  }
}

TEST_F(GameSceneTest, EscapeClosesAnOpenInventoryFirstAndOtherwiseTogglesThePause) {
  auto game = playing();
  // The menu page is left on settings so that the second Escape can show the pause resetting it to
  // main.
  scenes::Scene_MainMenu::menuFrame = "settings";
  game->showInventory(INVENTORY_TYPE::MAIN, "main");
  struct Step {
    bool inventoryOpen, paused;
    const char* what;
  } steps[] = {
      {false, false, "the first Escape closes the inventory and does not pause"},
      {false, true, "the second pauses"},
      {false, false, "the third resumes"},
  };
  for (const Step& s : steps) {
    double before = world->gameTime;
    press(kEscape);
    frame();
    EXPECT_EQ(game->currentInventory.type != INVENTORY_TYPE::CLOSED, s.inventoryOpen) << s.what;
    EXPECT_EQ(game->paused, s.paused) << s.what;
    EXPECT_EQ(world->gameTime > before, !s.paused) << s.what << ": the clock runs unless paused";
    // A second frame with Escape still held must not toggle again, because only the frame of the
    // press counts.
    frame();
    EXPECT_EQ(game->paused, s.paused) << s.what << ": a held key acts once";
    release(kEscape);
  }
  EXPECT_EQ(scenes::Scene_MainMenu::menuFrame, "main") << "the pause menu opens on its main page";
}

TEST_F(GameSceneTest, TimeRunsWithAnInventoryOpenButTheWorldIsNotClicked) {
  auto game = playing();
  game->showInventory(INVENTORY_TYPE::MAIN, "main");
  main.timeDelta = 0.25;
  double before = world->gameTime;
  // 450 - 160 + 3·32 + 5 is 5 pixels into hotbar slot 3: the bar starts 160 left of the centre,
  // and each slot is 32 pixels wide.
  pointAt(450 - 160 + 3 * 32 + 5, 10);
  main.onMouseDown(450 - 160 + 3 * 32 + 5, 10, 0);
  frame();
  EXPECT_DOUBLE_EQ(world->gameTime, before + 0.25);
  EXPECT_EQ(world->selectedInventoryItem, 0) << "no hotbar click with the inventory open";
  EXPECT_EQ(tooltipAfterLogic, "");
}

// --- hotbar, layer button, tooltip ------------------------------------------------------

TEST_F(GameSceneTest, TheHotbarAndTheLayerButtonTakeClicksAndNameThemselvesOnlyWhileHovered) {
  auto game = playing();
  world->inventory[3] = Item("dirt", 5);
  world->inventory[9] = Item("coal_ore", 1);
  struct Step {
    double mx, my;
    bool click;
    std::int32_t selected, editLayer;
    const char* tooltip;
  } steps[] = {
      {450 - 160 + 3 * 32 + 5, 10, false, 0, 1, "Dirt"},      // hovering names the slot under the pointer
      {450 - 160 + 3 * 32 + 5, 10, true, 3, 1, "Dirt"},       // a click selects it
      {450 + 159, 31, true, 9, 1, "Coal ore"},
      {450 - 160, 10, true, 9, 1, ""},                       // the edges are outside
      {450 + 160, 10, true, 9, 1, ""},
      {450, 32, true, 9, 1, ""},
      {450, 300, false, 9, 1, ""},                           // moving away clears the text
      {450 - 200, 10, false, 9, 1, "Switch to background"},
      {450 - 200, 10, true, 9, 2, "Switch to foreground"},
      {450 - 200, 100, true, 9, 2, ""},                      // below the button
      {450 - 190, 5, true, 9, 1, "Switch to background"},
  };
  for (const Step& s : steps) {
    pointAt(s.mx, s.my);
    if (s.click) main.onMouseDown(s.mx, s.my, 0);
    frame();
    if (s.click) main.onMouseUp(s.mx, s.my, 0);
    EXPECT_EQ(world->selectedInventoryItem, s.selected) << s.mx << "," << s.my;
    EXPECT_EQ(world->editLayer, s.editLayer) << s.mx << "," << s.my;
    EXPECT_EQ(tooltipAfterLogic, s.tooltip) << s.mx << "," << s.my;
  }
  // The button is held for two frames and the selection is then moved by hand, so a later held
  // frame reselecting slot 3 would show.
  pointAt(450 - 160 + 3 * 32 + 5, 10);
  main.onMouseDown(450 - 160 + 3 * 32 + 5, 10, 0);
  frame();
  frame();
  EXPECT_EQ(world->selectedInventoryItem, 3);
  world->selectedInventoryItem = 5;
  frame();
  EXPECT_EQ(world->selectedInventoryItem, 5) << "only the frame of the press selects";
}

// A tooltip lives from where it is set to the next HUD drawn, and no longer.
TEST_F(GameSceneTest, ATooltipIsShownByTheNextHudAfterItIsSetAndNeverLater) {
  // kE opens the inventory and kF1 hides the HUD, both tapped through the fixture's key events.
  constexpr std::int32_t kE = 101, kF1 = 0x4000003A;
  auto game = playing();
  world->inventory[0] = Item("dirt", 5);
  world->inventory[3] = Item("dirt", 5);
  auto tap = [&](std::int32_t key) {
    press(key);
    frame();
    release(key);
  };
  // Each way names the dirt while the HUD cannot show it, moves the pointer
  // onto the empty world, and then lets the HUD show again.
  const struct {
    const char* what;
    std::function<void()> nameWhileUnshown, showAgain;
  } ways[] = {
      {"hidden HUD",
       [&] {
         tap(kF1);
         pointAt(450 - 160 + 3 * 32 + 5, 10);  // hotbar slot 3
         frame();
         EXPECT_EQ(tooltipAfterLogic, "Dirt");
       },
       [&] { tap(kF1); }},
      {"paused with the inventory open",
       [&] {
         tap(kEscape);
         tap(kE);
         pointAt(300, 105);  // slot 0 once the screen has slid in
         for (int i = 0; i < 20; ++i) frame();
         EXPECT_TRUE(game->paused);
         EXPECT_EQ(game->currentInventory.type, INVENTORY_TYPE::MAIN);
       },
       [&] {
         tap(kE);
         tap(kEscape);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    way.nameWhileUnshown();
    pointAt(450, 300);
    frame();
    way.showAgain();
    ASSERT_FALSE(game->paused);
    ASSERT_FALSE(game->cinematic);
    // numQuads of 0 means the tooltip entity drew nothing in the HUD that followed.
    EXPECT_EQ(game->tooltipEntity->numQuads, 0) << "no stale name beside the pointer";
  }

  // The pause menu is drawn after the HUD: a name set there, in the render
  // whose Unpause press resumes the game, is the next frame's to show.
  tap(kEscape);
  ASSERT_TRUE(game->paused);
  // Clearing paused directly stands in for the Unpause press, and the name is set the way the
  // pause menu would set it in that render.
  game->paused = false;
  game->tooltip = "Dirt";
  frame();
  EXPECT_GT(game->tooltipEntity->numQuads, 0) << "drawn by the next frame's HUD";
  frame();
  EXPECT_EQ(game->tooltipEntity->numQuads, 0) << "and by no later one";
}

TEST_F(GameSceneTest, TheWheelStepsThroughTheHotbarAndWrapsEvenWhilePaused) {
  auto game = playing();
  // A negative wheel moves one slot forward and a positive one moves one back, wrapping between 9
  // and 0. This holds while paused or with the inventory open, and a wheel of 0 sends no event, so
  // the slot stays.
  struct Case {
    std::int32_t from;
    double wheel;
    bool paused, inventory;
    std::int32_t to;
  } cases[] = {
      {9, -1, false, false, 0}, {0, 1, false, false, 9}, {5, 1, false, false, 4}, {5, -1, false, false, 6},
      {0, 1, true, false, 9},   {9, -1, true, false, 0}, {9, -1, false, true, 0}, {4, 0, false, false, 4},
  };
  for (const Case& c : cases) {
    game->paused = c.paused;
    game->currentInventory.type = c.inventory ? INVENTORY_TYPE::MAIN : INVENTORY_TYPE::CLOSED;
    world->selectedInventoryItem = c.from;
    if (c.wheel != 0) main.onMouseWheel(0, c.wheel, 0);
    frame();
    EXPECT_EQ(world->selectedInventoryItem, c.to) << c.from << " " << c.wheel << (c.paused ? " paused" : "");
  }
}

// --- the frame's tail ---------------------------------------------------------------------

TEST_F(GameSceneTest, OneGenerationStepOfTheFirstQueuedRegionPerFrameEvenWhilePaused) {
  auto game = playing();
  for (std::int32_t rx : {6, 9}) {
    Region* region = world->getRegion(rx * 150.0);
    region->generated = false;
    region->genStage = 1;
    world->toGenerate.set(rx, true);
  }
  frame();
  // Only the first queued region (6) advances, by 0.1 a frame, while region 9 waits its turn.
  EXPECT_NEAR(world->getRegion(6 * 150.0)->genStage, 1.1, 1e-9);
  EXPECT_EQ(world->getRegion(9 * 150.0)->genStage, 1);
  game->paused = true;
  double time = world->gameTime;
  // Generation goes on while paused even though gameTime does not advance.
  frame();
  EXPECT_NEAR(world->getRegion(6 * 150.0)->genStage, 1.2, 1e-9);
  EXPECT_EQ(world->getRegion(9 * 150.0)->genStage, 1);
  EXPECT_EQ(world->gameTime, time) << "paused: the clock stands";
}

// A region made while it is in view (its file lost, say) is drawn as made:
// its chunks were drawn empty while it was made.
TEST_F(GameSceneTest, ARegionMadeInViewIsDrawnOnceItIsMade) {
  // The atlas's entries laid out, for the chunks to have quads to count.
  std::ifstream atlas(std::string(STONEWICK_SOURCE_DIR) + "/assets/images/textures.json");
  Textures::texturePackJson = nlohmann::ordered_json::parse(atlas);
  Textures::placeTextures();
  // Unplaced clears the texture statics when the test ends, even if an assertion returns early, so
  // later tests run without the atlas.
  struct Unplaced {
    ~Unplaced() {
      Textures::blockTextureMap.clear();
      Textures::texturesUnoccupied.clear();
      Textures::texturePackJson = nullptr;
    }
  } unplaced;
  auto game = playing();
  Region* region = world->getRegion(0);
  region->generated = false;
  region->genStage = 15;  // its last step, the bonus chest
  world->toGenerate.set(0, true);
  WorldChunk* chunk = world->findChunk(1, 25);
  ASSERT_NE(chunk, nullptr);
  ASSERT_TRUE(chunk->isRenderable && chunk->imageDataFG) << "drawn before it was made";
  const std::int32_t drawnBefore = chunk->imageDataFG->numQuads;
  // A chunk in view but out of the region's reach, light and all: drawn
  // again it would only cost the frame.
  WorldChunk* aside = nullptr;
  for (const std::string& key : world->loadedChunks.keys()) {
    WorldChunk* loaded = world->loadedChunks.find(key)->get();
    // Chunks are 8 columns wide, so chunkX·8 + 7 is a chunk's last column; the loop keeps the last
    // loaded chunk lying wholly left of column -16.
    if (loaded->chunkX * 8 + 7 < -16) aside = loaded;
  }
  ASSERT_NE(aside, nullptr);
  // Its light map due far ahead; a chunk drawn again is relit at once.
  aside->staleLighting = 1000;
  // As the generator writes: without drawing.
  world->setFG(10, 200, "stone", false);
  frame();
  EXPECT_EQ(chunk->imageDataFG->numQuads, drawnBefore) << "not drawn while the region is being made";
  // The second frame completes the last generation step, and only then are the region's chunks
  // drawn again.
  frame();
  ASSERT_TRUE(region->generated);
  EXPECT_TRUE(world->toGenerate.empty());
  EXPECT_GT(chunk->imageDataFG->numQuads, drawnBefore) << "drawn once it is made";
  EXPECT_GT(aside->staleLighting, 900) << "another region's chunk kept as drawn";
}

TEST_F(GameSceneTest, DraggingAStackHidesThePointerForTheFrame) {
  auto game = playing();
  game->draggingItem.item = Item("dirt", 1);
  frame();
  EXPECT_EQ(lastCursor, Cursor::None);
  // A stack with a count of 0 counts as nothing dragged, so the pointer comes back.
  game->draggingItem.item = Item("dirt", 0);
  frame();
  EXPECT_EQ(lastCursor, Cursor::Default);
}

TEST_F(GameSceneTest, TheLightCacheIsEmptiedOncePerMinuteOfPlay) {
  auto game = playing();
  Lighting::lastLightingCacheClear = 0;
  Lighting::lightingCache[Lighting::cacheKey(1, 2)] = 0xFF112233u;
  // At 59 seconds after the last clear nothing is dropped; at 61 the cache empties and the clear
  // time moves to the current clock.
  world->gameTime = 59;
  frame();
  EXPECT_EQ(Lighting::lightingCache.count(Lighting::cacheKey(1, 2)), 1u);
  world->gameTime = 61;
  frame();
  EXPECT_TRUE(Lighting::lightingCache.empty());
  EXPECT_NEAR(Lighting::lastLightingCacheClear, world->gameTime, 1e-9);
}

// --- entering a new world ---------------------------------------------------------------

TEST_F(GameSceneTest, EnteringANewWorldStandsThePlayerOnItsColumnAndSavesAtOnce) {
  generated(-2, 1);
  world->setFG(0, 150, "stone");
  world->setFG(0, 170, "dirt");
  world->setFG(7, 100, "stone");
  auto game = main.playWorld(main.scene, world);
  struct Case {
    bool skip;
    std::optional<double> x, y;
    double playerX, playerY, spawnX, spawnY;
  } cases[] = {
      {false, 0.0, std::nullopt, 0.5, 171, 0, 171},
      {false, 7.0, std::nullopt, 7.5, 101, 7, 101},
      {false, 7.0, 40.0, 7.5, 40, 7, 40},
      {false, 3.0, std::nullopt, 3.5, 0, 3, 0},  // an empty column reads as 0
      {false, std::nullopt, std::nullopt, 50.5, 0, 50, 0},
      {true, 0.0, std::nullopt, 50.5, 0, 50, 0},  // skipped: nothing changes
  };
  for (const Case& c : cases) {
    game->enterWorld(c.skip, c.x, c.y);
    EXPECT_EQ(player().get("x").toNumber(), c.playerX);
    EXPECT_EQ(player().get("y").toNumber(), c.playerY);
    EXPECT_EQ(world->spawnSpot, orvane::Point(c.spawnX, c.spawnY));
    EXPECT_EQ(game->camX, -c.playerX);
    EXPECT_EQ(game->camY, -c.playerY);
  }
  // Entering once more writes the world data file and a file for each of regions -2 to 1, which
  // are then read back as a saved world.
  game->enterWorld(false, 0.0, std::nullopt);
  for (const char* file : {"data", "-2", "-1", "0", "1"}) {
    EXPECT_TRUE(FileSystem::exists(storePath(std::string("play/") + file))) << file;
  }
  std::shared_ptr<World> saved;
  World::fromSave("play", [&](std::shared_ptr<World> w) { saved = w; }, [] {});
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->mobs.get("char").get("x").toNumber(), 0.5);
  EXPECT_EQ(saved->mobs.get("char").get("y").toNumber(), 171);
  EXPECT_EQ(saved->spawnSpot, orvane::Point(0, 171));
  saved->close();
}

// Entering writes every region and unloads it. A region whose file could
// not be written stays in memory with what it holds, for the next save: left
// to a write in the background, it was gone when that write failed, and read
// again from the file as it stood before.
TEST_F(GameSceneTest, EnteringAWorldWhoseFilesCannotBeWrittenKeepsItsRegions) {
  generated(-2, 1);
  world->setFG(3, 190, "gold_block");
  auto game = main.playWorld(main.scene, world);
  {
    // Writes fail only while the FullDisk object lives, so the later saveAll writes normally.
    FullDisk disk;
    game->enterWorld(false, 0.0, std::nullopt);
  }
  EXPECT_TRUE(world->loadedRegions.has(0)) << "its file failed: it stays";
  EXPECT_EQ(world->getFG(3, 190).name(), "gold_block");
  // The region kept in memory is what lets this save write the gold block that the failed entry
  // could not.
  world->saveAll();
  std::shared_ptr<World> saved;
  World::fromSave("play", [&](std::shared_ptr<World> w) { saved = w; }, [] {});
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->getFG(3, 190).name(), "gold_block") << "written by the next save";
  saved->close();
}

}  // namespace
