// The HUD in scripted frames: life bars, statistics, the layer indicator,
// the inventory button and the screen's slide, the hotbar, the stack in
// hand, the tooltip and the debug overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lighting/Lighting.h"
#include "src/scenes/InventoryFixture.h"
#include "world/Region.h"

namespace {

using game_fixture::expectOneAt;
using game_fixture::Quad;
using game_fixture::quadsOf;
using game_fixture::quadsShowing;
using orvane::Value;
using scenes::INVENTORY_TYPE;

// Draws the HUD each scripted frame. SetUp points at (0, 200) with no button down and zeroes the
// static count of chunks lit, which TearDown zeroes again so no other test inherits it.
class HudTest : public InventorySceneTest {
 protected:
  void SetUp() override {
    InventorySceneTest::SetUp();
    pointAt(0, 200);
    press(false);
    Lighting::chunksLitThisFrame = 0;
  }
  void TearDown() override {
    Lighting::chunksLitThisFrame = 0;
    InventorySceneTest::TearDown();
  }
  // The icon states of a bar, left to right, by the texture's suffix.
  std::vector<std::string> icons(const std::string& icon) const {
    std::vector<std::pair<double, std::string>> found;
    for (const Quad& quad : quadsOf(*game->uiEntity)) {
      if (quad.texture.rfind(icon, 0) == 0) found.push_back({quad.box[0], quad.texture.substr(icon.size())});
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> states;
    for (const auto& [x, state] : found) states.push_back(state);
    return states;
  }
  // Builds an expected run: states(3, 1, 6) is three "Full", one "Half" and six "Empty".
  static std::vector<std::string> states(int full, int half, int empty) {
    std::vector<std::string> s(static_cast<std::size_t>(full), "Full");
    s.insert(s.end(), static_cast<std::size_t>(half), "Half");
    s.insert(s.end(), static_cast<std::size_t>(empty), "Empty");
    return s;
  }
  void setPlayerField(const std::string& key, const Value& value) { world->mobs.get("char").set(key, value); }
  // renderGUI is called on top of nextFrame, so each frame leaves this frame's HUD quads to
  // inspect.
  void frame() {
    nextFrame();
    game->renderGUI();
  }
};

TEST_F(HudTest, HeartsShowHalvesUpToHalfAUnitAndFullAbove) {
  // One heart per 10 of maxHealth, rounded down: 25 gives two, 5 or 0 give none. Of 35 health
  // three are full and the 5 left show a half; 36 leaves 6, which already fills the fourth.
  struct Case {
    double health, maxHealth;
    std::vector<std::string> hearts;
  } cases[] = {
      {35, 100, states(3, 1, 6)}, {36, 100, states(4, 0, 6)}, {100, 100, states(10, 0, 0)},
      {0, 100, states(0, 0, 10)}, {5, 100, states(0, 1, 9)},  {100, 0, {}},
      {100, 5, {}},               {20, 25, states(2, 0, 0)},  {0, 20, states(0, 0, 2)},
  };
  for (const Case& c : cases) {
    setPlayerField("health", c.health);
    setPlayerField("maxHealth", c.maxHealth);
    frame();
    EXPECT_EQ(icons("heart"), c.hearts) << c.health << " of " << c.maxHealth;
  }
  setPlayerField("health", 100);
  setPlayerField("maxHealth", 100);
  frame();
  auto first = quadsShowing(*game->uiEntity, "heartFull");
  ASSERT_FALSE(first.empty());
  // 285 is 900 / 2 - 168 + 3; the hearts then sit 12 apart.
  EXPECT_EQ(first[0].box[0], 285) << "floor(W / 2 - 168 + 3)";
  EXPECT_EQ(first[0].box[1], 37);
  EXPECT_EQ(first[1].box[0] - first[0].box[0], 12);
}

TEST_F(HudTest, TheBreathBarShowsOnlyWhileBreathIsShortAndNeitherBarInCreative) {
  // Breath uses the same steps of 10 but 100 hides the bar; 94 still shows the tenth icon half and
  // 99 fills it. Creative mode shows neither breath nor hearts.
  struct Case {
    const char* what;
    std::string mode;
    std::optional<double> air;
    std::vector<std::string> bar;
    bool hearts;
  } cases[] = {
      {"full breath", "survival", 100, {}, true},
      {"no breath value", "survival", std::nullopt, {}, true},
      {"94: the tenth icon half", "survival", 94, states(9, 1, 0), true},
      {"99: ten full icons", "survival", 99, states(10, 0, 0), true},
      {"40", "survival", 40, states(4, 0, 6), true},
      {"creative, short of breath", "creative", 40, {}, false},
  };
  setPlayerField("health", 100);
  setPlayerField("maxHealth", 100);
  for (const Case& c : cases) {
    world->gameMode = c.mode;
    // Each case first removes the field, so a nullopt case has no air value and no earlier case's
    // value remains.
    world->mobs.get("char").remove("air");
    if (c.air) setPlayerField("air", *c.air);
    frame();
    EXPECT_EQ(icons("air"), c.bar) << c.what;
    EXPECT_EQ(!icons("heart").empty(), c.hearts) << c.what;
  }
  world->gameMode = "survival";
  setPlayerField("air", 40);
  frame();
  // The first airFull quad lies right of the centre at 495 = 450 + 168 - 3 - 120, where the hearts
  // began left of it at 285.
  EXPECT_EQ(quadsShowing(*game->uiEntity, "airFull")[0].box[0], 450 + 168 - 3 - 120);
}

TEST_F(HudTest, ABarCanRunDownwardCentredAndScaled) {
  // A value of 1.5 over three icons at (40, 100), centred and scaled by 2: the centring puts the
  // first at y 64, each icon is 22 on a side and the next begins 24 lower, giving full, half and
  // empty.
  game->renderBar(*game->uiEntity, "vertical", "heart", 1.5, 3, 40, 100, true, 2);
  auto quads = quadsOf(*game->uiEntity);
  ASSERT_EQ(quads.size(), 3u);
  // Offset floor(-3 * 12 * 0.5 * 2) = -36; steps of 24.
  EXPECT_EQ(quads[0].box, (std::array<double, 4>{40, 64, 62, 86}));
  EXPECT_EQ(quads[1].box[1], 88);
  EXPECT_EQ(quads[2].box[1], 112);
  EXPECT_EQ(quads[0].texture, "heartFull");
  EXPECT_EQ(quads[1].texture, "heartHalf");
  EXPECT_EQ(quads[2].texture, "heartEmpty");
}

TEST_F(HudTest, StatisticsAreCollectedInRecordsOfFiveFramesNewestFirstAtMost250) {
  // With three fixed steps a frame, a five-frame record holds 15 steps, and the chunks lit, 0 to
  // 4, add up to 10.
  main.timeDelta = 0.02;
  main.performCount = 3;
  for (int i = 0; i < 5; ++i) {
    Lighting::chunksLitThisFrame = i;
    frame();
    // The frame zeroes the static counter after taking it in, so each frame's count is added once.
    EXPECT_EQ(Lighting::chunksLitThisFrame, 0);
  }
  ASSERT_EQ(game->fpsStats.size(), 1u);
  EXPECT_NEAR(game->fpsStats[0].fps, 1, 1e-12) << "five frames of 20 ms";
  EXPECT_EQ(game->fpsStats[0].steps, 15);
  EXPECT_EQ(game->fpsStats[0].lightsUpdated, 0 + 1 + 2 + 3 + 4);
  frame();
  ASSERT_EQ(game->fpsStats.size(), 2u);
  // The sixth frame opens a new record at the front, holding only that frame's 3 steps.
  EXPECT_EQ(game->fpsStats[0].steps, 3) << "the new record is at the front";
  for (int i = 6; i < 300; ++i) frame();
  // 300 frames make 60 records of five.
  EXPECT_EQ(game->fpsStats.size(), 60u);
  for (int i = 300; i < 1260; ++i) frame();
  // 1260 frames would make 252 records; the list stops at 250.
  EXPECT_EQ(game->fpsStats.size(), 250u);
}

TEST_F(HudTest, TheLayerIndicatorShowsTheEditedLayer) {
  struct Case {
    std::int32_t layer;
    const char* shown;
  } cases[] = {{1, "editFG"}, {2, "editBG"}, {3, nullptr}};
  for (const Case& c : cases) {
    world->editLayer = c.layer;
    frame();
    auto fg = quadsShowing(*game->uiEntity, "editFG"), bg = quadsShowing(*game->uiEntity, "editBG");
    EXPECT_EQ(fg.size() + bg.size(), c.shown ? 1u : 0u) << c.layer;
    if (c.shown) expectOneAt(*game->uiEntity, c.shown, 246, 4);
  }
}

TEST_F(HudTest, TheButtonOpensAndClosesTheScreenAndRisesWhenHovered) {
  struct Case {
    const char* what;
    double x, y;
    bool hovered;
  } cases[] = {{"left edge", 614, 4, true}, {"right edge", 630, 20, true}, {"left of it", 613.9, 10, false},
               {"below it", 620, 20.5, false}};
  for (const Case& c : cases) {
    pointAt(c.x, c.y);
    press(false);
    frame();
    expectOneAt(*game->uiEntity, "collapseDown", 614, c.hovered ? 6 : 4, c.what);
  }

  pointAt(620, 10);
  press(true);
  // The press over the button does nothing while paused; the same held press acts on the first
  // frame after the pause ends.
  game->paused = true;
  frame();
  EXPECT_EQ(game->currentInventory.type, INVENTORY_TYPE::CLOSED) << "not while paused";
  game->paused = false;
  frame();
  EXPECT_EQ(game->currentInventory.type, INVENTORY_TYPE::MAIN);
  // An opened screen starts its slide at -96.
  EXPECT_EQ(game->inventoryAnimation, -96);
  press(false);
  frame();
  // Once open, the button shows collapseUp in place of collapseDown.
  EXPECT_EQ(quadsShowing(*game->uiEntity, "collapseUp").size(), 1u);
  EXPECT_TRUE(quadsShowing(*game->uiEntity, "collapseDown").empty());
  press(true);
  frame();
  EXPECT_EQ(game->currentInventory.type, INVENTORY_TYPE::CLOSED);

  // The button is still held over it, so the next frame closes a chest screen just as it closed
  // the main one.
  game->showInventory(INVENTORY_TYPE::CHEST, "object1");
  frame();
  EXPECT_EQ(game->currentInventory.type, INVENTORY_TYPE::CLOSED) << "a chest screen closes the same way";
}

TEST_F(HudTest, AnOpenScreenSlidesInAndTheHotbarMakesWayForIt) {
  game->showInventory(std::nullopt, "main");
  std::vector<double> offsets;
  for (int i = 0; i < 20 && game->inventoryAnimation < 0; ++i) {
    frame();
    offsets.push_back(game->inventoryAnimation);
  }
  // From -96 the offset shrinks each frame by a smaller amount and reaches 0 on the twelfth; the
  // loop stops there.
  EXPECT_EQ(offsets, (std::vector<double>{-78, -63, -50, -40, -31, -24, -18, -13, -9, -5, -2, 0}));
  EXPECT_TRUE(quadsShowing(*game->uiEntity, "inventoryBox2").empty()) << "no hotbar while a screen is open";
  // The inventory's 40 and the crafting area's one empty slot.
  EXPECT_EQ(quadsShowing(*game->uiEntity, "inventoryBox1").size(), 41u);
}

TEST_F(HudTest, TheHotbarShowsTenSlotsWithTheSelectedBox) {
  world->selectedInventoryItem = 3;
  world->inventory[3] = Item("coal", 12);
  frame();
  // The hotbar graphic sits at (285, -98); slot 3, the selected one, gets inventoryBox2 at 285 + 5
  // + 3 * 32 = 386 and the other nine get inventoryBox1.
  expectOneAt(*game->uiEntity, "inventoryGraphic", 285, -98);
  expectOneAt(*game->uiEntity, "inventoryBox2", 285 + 5 + 3 * 32, 0);
  EXPECT_EQ(quadsShowing(*game->uiEntity, "inventoryBox1").size(), 9u);
  auto coal = quadsShowing(*game->uiEntity, "coal");
  ASSERT_EQ(coal.size(), 1u);
  // The item icon sits 8 inside its box, at 394.
  EXPECT_EQ(coal[0].box[0], 285 + 5 + 3 * 32 + 8);
  EXPECT_TRUE(text("12", "inventory3Count"));
}

TEST_F(HudTest, TheStackInHandFollowsThePointerOverASquareOnItsOwnPool) {
  game->draggingItem.item = Item("coal", 2);
  pointAt(200.7, 150.2);
  frame();
  // The pointer position is floored: 200.7 and 150.2 become 200 and 150.
  EXPECT_EQ(game->draggingItem.x, 200);
  EXPECT_EQ(game->draggingItem.y, 150);
  auto square = quadsShowing(*game->draggerEntity, "transparentInventoryBlock");
  ASSERT_EQ(square.size(), 1u);
  // A 32-wide square centred on the pointer, 16 each way; the icon starts 8 left of the pointer,
  // at 192.
  EXPECT_EQ(square[0].box, (std::array<double, 4>{184, 134, 216, 166}));
  auto icon = quadsShowing(*game->draggerEntity, "coal");
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_EQ(icon[0].box[0], 192);
  auto count = text("2", "draggingItemCount");
  ASSERT_TRUE(count);
  EXPECT_EQ(count->layer, 25);

  // The text cache is emptied so the count lookups below cannot find a text left by an earlier
  // frame.
  TextCache::entityCache.clear();
  game->draggingItem.item = Item("coal", 1);
  game->paused = true;
  pointAt(300, 300);
  frame();
  EXPECT_EQ(game->draggingItem.x, 200) << "the position holds while paused";
  EXPECT_FALSE(text("1", "draggingItemCount")) << "a stack of 1 shows no count";
  EXPECT_EQ(quadsShowing(*game->draggerEntity, "coal").size(), 1u);

  // An empty item leaves the dragger's pool with no quads.
  game->draggingItem.item = Item();
  frame();
  EXPECT_TRUE(quadsOf(*game->draggerEntity).empty());
}

TEST_F(HudTest, TheTooltipShowsOnceOverABoxFittedToItsText) {
  pointAt(100, 50);
  game->tooltip = "Coal";
  frame();
  // The frame that draws the tooltip uses it up, clearing it to "".
  EXPECT_EQ(game->tooltip, "");
  auto label = text("Coal");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->layer, 52);
  EXPECT_TRUE(queued(label));
  auto box = quadsOf(*game->tooltipEntity);
  ASSERT_EQ(box.size(), 1u);
  // The box starts 11 right of and below the pointer at (100, 50), is 25 tall, and is as wide as
  // 15/33 of the label's measured width, floored, plus 10.
  double width = std::floor(label->calculatedWidth * 15.0 / 33) + 10;
  EXPECT_EQ(box[0].box, (std::array<double, 4>{111, 61, 111 + width, 86}));
  // Green 0x33/255 and blue 0x55/255, fully opaque, carried in the quad's offset slots.
  EXPECT_NEAR(box[0].offset[1], 0x33 / 255.0, 1e-12);
  EXPECT_NEAR(box[0].offset[2], 0x55 / 255.0, 1e-12);
  EXPECT_EQ(box[0].offset[3], 1);

  frame();
  EXPECT_TRUE(quadsOf(*game->tooltipEntity).empty()) << "an empty tooltip draws nothing";

  game->tooltip = "Dirt";
  game->paused = true;
  frame();
  EXPECT_EQ(game->tooltip, "Dirt") << "not shown over a paused game; the frame's render drops it";
  EXPECT_TRUE(quadsOf(*game->tooltipEntity).empty());
}

TEST_F(HudTest, TheDebugOverlayShowsItsLinesAndGraphsOnlyWhileNoScreenIsOpen) {
  // Position 10.26, 5.04 and speed -0.35 appear as X:10.3, Y:5 and X:-0.3 in the expected lines;
  // the drop at x 100 still counts among the loaded drops.
  setPlayer(10.26, 5.04);
  setPlayerField("xSpeed", -0.35);
  world->addDropEntity("coal", 1, 11, 6, 0, 0, 0, std::string("a"));
  world->addDropEntity("coal", 1, 100, 6, 0, 0, 0, std::string("far"));
  world->newMob("zombie1", "zombie", "zombie", 12, 7);
  game->debugMenu = true;
  frame();
  for (const std::string& line : std::vector<std::string>{
           "Seed: 1234", "Time: 10", "Loaded drops: 2", "Loaded mobs: 2", "Loaded objects: 0",
        "Entities in nearest 16 chunks: 2", "Mobs in nearest 16 chunks: 1", "Position: X:10.3, Y:5",
        "Speed: X:-0.3, Y:0", "Biomes loaded: " + std::to_string(world->loadedRegions.size())}) {
    auto shown = text(line);
    ASSERT_TRUE(shown) << line;
    EXPECT_EQ(shown->layer, 30) << line;
    EXPECT_TRUE(queued(shown)) << line;
  }
  EXPECT_TRUE(queued(game->chunkGraph));
  EXPECT_TRUE(queued(game->statsGraph));
  auto regions = quadsOf(*game->chunkGraph);
  ASSERT_EQ(regions.size(), world->loadedRegions.size() + 1);
  const Quad& marker = regions.back();
  // The last chunk-graph quad is a red mark one wide at x 765, from y 210 to 220.
  EXPECT_EQ(marker.box, (std::array<double, 4>{765, 210, 766, 220}));
  EXPECT_EQ(marker.offset, (std::array<double, 4>{1, 0, 0, 1}));
  Region* region0 = world->getRegion(0);
  game->camX = -75;
  frame();
  bool found = false;
  for (const Quad& box : quadsOf(*game->chunkGraph)) {
    if (box.box[0] != 765 - 10 || box.box[2] - box.box[0] != 19) continue;  // region 0: floor(0 * 20 - 75 / 150 * 20)
    found = true;
    EXPECT_EQ(box.box[1], 210);
    EXPECT_EQ(box.offset[0], region0->isLoaded ? 1 : 0);
    // A region box's colour carries its state: red when loaded, green genStage / 15, blue when
    // generated.
    EXPECT_NEAR(box.offset[1], region0->genStage / 15, 1e-12);
    EXPECT_EQ(box.offset[2], region0->generated ? 1 : 0);
  }
  EXPECT_TRUE(found);

  // Statistics graph: background and three bars per record.
  auto stats = quadsOf(*game->statsGraph);
  double records = static_cast<double>(game->fpsStats.size());
  ASSERT_GE(stats.size(), 4u);
  // The statistics background is one wide per record and ends 10 short of the right edge at 900,
  // spanning y 230 to 320.
  EXPECT_EQ(stats[0].box, (std::array<double, 4>{900 - records - 10, 230, 900 - 10, 320}));
  const auto& newest = game->fpsStats[0];
  EXPECT_EQ(stats[1].box[0], 889);
  // The newest record's bar sits at x 889 and its top rises 15 per unit of fps above 260; its
  // green is 1 - fps kept within 0 to 1.
  EXPECT_NEAR(stats[1].box[1], 260 - 15 * newest.fps, 1e-9);
  EXPECT_NEAR(stats[1].offset[1], std::clamp(1 - newest.fps, 0.0, 1.0), 1e-12);
  EXPECT_EQ(stats[2].box[3], 290);
  // The third quad is cyan and ends at y 290.
  EXPECT_EQ(stats[2].offset, (std::array<double, 4>{0, 1, 1, 1}));

  TextCache::entityCache.clear();
  game->showInventory(std::nullopt, "main");
  std::size_t collected = game->fpsStats.size();
  // Six frames complete at least one more five-frame record while the screen is open.
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_FALSE(text("Seed: 1234")) << "no overlay over an open screen";
  EXPECT_GT(game->fpsStats.size(), collected) << "statistics are still collected";

  game->showInventory(std::nullopt, "main");
  game->debugMenu = false;
  frame();
  // With the overlay off, neither the graph nor the seed line is queued.
  EXPECT_FALSE(queued(game->statsGraph));
  EXPECT_FALSE(text("Seed: 1234"));
}

TEST_F(HudTest, TheGameRootsKeysToggleTheOverlayAndTheMainScreen) {
  constexpr std::int32_t kF3 = 0x4000003C, kE = 101;
  // Keys go through main's onKeyDown and onKeyUp with this game as the current scene; both
  // pointers are reset at the end so main holds no scene of this test afterwards.
  main.gameScene = game;
  main.currentScene = game;
  main.onKeyDown(kF3, 0);
  main.onKeyUp(kF3, 0);
  frame();
  EXPECT_TRUE(text("Seed: 1234"));
  EXPECT_TRUE(queued(game->statsGraph));
  main.onKeyDown(kF3, 0);
  main.onKeyUp(kF3, 0);
  // The cache is emptied so the missing seed line shows it was not drawn again.
  TextCache::entityCache.clear();
  frame();
  EXPECT_FALSE(text("Seed: 1234"));
  EXPECT_FALSE(queued(game->statsGraph));

  main.onKeyDown(kE, 0);
  main.onKeyUp(kE, 0);
  EXPECT_EQ(game->currentInventory.type, INVENTORY_TYPE::MAIN);
  // The key's press alone closes the open screen, with no release needed.
  main.onKeyDown(kE, 0);
  EXPECT_EQ(game->currentInventory.type, INVENTORY_TYPE::CLOSED);
  main.currentScene.reset();
  main.gameScene.reset();
}

}  // namespace
