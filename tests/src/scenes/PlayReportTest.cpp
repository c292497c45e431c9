// What the game scene tells the scripts that drive the real program: the
// view said at rest only once it has stopped and over the cell the game
// itself maps the pointer to, what changed in the player's slots, the cells
// and the open screen, and nothing at all unless asked.
#include "scenes/PlayReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "content/CraftingRecipes.h"
#include "mobs/MobPhysicsChar.h"
#include "orvane/Log.h"
#include "src/scenes/GameSceneFixture.h"

namespace {

using scenes::INVENTORY_TYPE;

class PlayReportTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    wasReported_ = orvane::Log::framesReported();
    orvane::Log::setFramesReported(true);
    // Ground under the player at 10.5, 201.
    for (int x = 0; x < 21; ++x) world->setFG(x, 200, "stone", false);
  }
  void TearDown() override {
    orvane::Log::setFramesReported(wasReported_);
    GameSceneTest::TearDown();
  }
  // The messages logged since `log` began, without their source positions.
  static std::vector<std::string> said(const orvane::LogCapture& log) {
    std::vector<std::string> lines;
    std::istringstream in(log.text());
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(": ") + 2));
    return lines;
  }
  static std::string lastStarting(const orvane::LogCapture& log, const std::string& prefix) {
    std::string found;
    for (const std::string& line : said(log)) {
      if (line.rfind(prefix, 0) == 0) found = line;
    }
    return found;
  }
  static std::string cellText(const std::array<std::int32_t, 2>& cell) {
    return std::to_string(cell[0]) + "," + std::to_string(cell[1]);
  }

 private:
  bool wasReported_ = false;
};

TEST_F(PlayReportTest, TheViewIsAtRestOnlyOnceItHasStoppedOverTheCellTheGameMapsThePointerTo) {
  auto game = playing(10.5, 201);
  for (const orvane::Point pointer : {orvane::Point(450, 180), orvane::Point(610, 90), orvane::Point(300, 250)}) {
    orvane::LogCapture log;
    pointAt(pointer.x, pointer.y);
    int frames = 0;
    while (lastStarting(log, "View ").rfind("View at rest", 0) != 0 && frames < 600) {
      frame();
      ++frames;
    }
    ASSERT_LT(frames, 600) << "never at rest with the pointer at " << pointer.x << "," << pointer.y;
    const std::string rest = lastStarting(log, "View ");
    if (pointer.x != 450) {
      EXPECT_EQ(lastStarting(log, "View moving"), "View moving") << "the glide was not told";
    }
    // Nothing moves any more: the cell named is the one the frames map the
    // pointer to from now on.
    log.clear();
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_EQ(lastStarting(log, "View "), "") << "the view moved on after " << rest;
    EXPECT_EQ(rest, "View at rest, the pointer over " + cellText({game->mouseOverX, game->mouseOverY}));
    const orvane::Point target = mobs::MobPhysicsChar::cameraTarget(
        player().get("x").toNumber(), player().get("y").toNumber(), game->screenZoom, main.mouse);
    EXPECT_LT(std::abs(game->camX - target.x), 0.0625);
    EXPECT_LT(std::abs(game->camY - target.y), 0.0625);
  }

  orvane::LogCapture log;
  game->showInventory(INVENTORY_TYPE::MAIN, "");
  frame();
  EXPECT_EQ(lastStarting(log, "View "), "View held by a screen");
}

TEST_F(PlayReportTest, SlotsCellsAndTheScreenAreToldInTheFrameTheyChange) {
  auto game = playing(10.5, 201);
  orvane::LogCapture log;
  world->inventory[3] = Item("dirt", 5);
  world->mineFG(12, 200);
  // Generation writes without a refresh: no line for it.
  world->setFG(14, 200, "dirt", false);
  world->setBG(13, 201, "dirt");
  frame();
  const std::vector<std::string> lines = said(log);
  auto has = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("Slot 3: dirt x5"));
  EXPECT_TRUE(has("Cell 12,200 on the foreground: air"));
  EXPECT_TRUE(has("Cell 13,201 on the background: dirt"));
  EXPECT_EQ(lastStarting(log, "Cell 14,200"), "");
  EXPECT_EQ(lastStarting(log, "Slot 4"), "") << "a slot that did not change";

  // Feet a hair left of a column's edge and sunk into the block they stand
  // on: the column and row the hand's reach reckons with.
  placePlayer(11.98, 200.8);
  frame();
  EXPECT_EQ(lastStarting(log, "Player at "), "Player at 11,201, walking");

  game->showInventory(INVENTORY_TYPE::MAIN, "");
  frame();
  EXPECT_EQ(lastStarting(log, "Screen: "), "Screen: inventory, sliding in");
  int frames = 0;
  while (game->inventoryAnimation < 0 && frames++ < 100) {
    EXPECT_EQ(lastStarting(log, "Screen: "), "Screen: inventory, sliding in");
    frame();
  }
  EXPECT_EQ(lastStarting(log, "Screen: "), "Screen: inventory, in place") << "in place once its slots are";
  CraftingRecipes::initRecipes();
  game->inCrafting = {Item("dirt", 1), Item("rock", 2)};
  frame();
  EXPECT_EQ(lastStarting(log, "Crafting area: "), "Crafting area: dirt x1, rock x2");
  EXPECT_EQ(lastStarting(log, "Crafting offers: "), "Crafting offers: dirt_gravel x1");
}

TEST_F(PlayReportTest, NothingIsToldUnlessAsked) {
  orvane::Log::setFramesReported(false);
  auto game = playing(10.5, 201);
  orvane::LogCapture log;
  world->inventory[3] = Item("dirt", 5);
  world->mineFG(12, 200);
  game->showInventory(INVENTORY_TYPE::MAIN, "");
  for (int i = 0; i < 5; ++i) frame();
  for (const std::string& line : said(log)) {
    for (const char* told : {"View ", "Player at", "Slot ", "Cell ", "Screen: ", "Hand: ", "Crafting "}) {
      EXPECT_NE(line.rfind(told, 0), 0u) << line;
    }
  }
}

}  // namespace
