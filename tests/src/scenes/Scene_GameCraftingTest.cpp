// The main screen's panels in scripted frames: the crafting area, its
// outputs and what taking one costs, the creative list with its pages, and
// the trash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/scenes/PanelFixture.h"

namespace {

using game_fixture::expectOneAt;
using game_fixture::quadsShowing;
using orvane::Value;
using scenes::INVENTORY_TYPE;
using scenes::Scene_Game;
using Recipe = CraftingRecipes::Recipe;

// kSlotsY and kOutputsY are the top edges of the crafting-slot row and the output row. Clicks add
// 16 to both x and y so that they land inside a box rather than on its edge.
constexpr double kSlotsY = 154, kOutputsY = 194;
// Boxes in both rows start at x 326 and step 37 pixels, so slotX(0) is 326, slotX(1) is 363 and
// slotX(4) is 474.
double slotX(std::size_t k) { return 326 + 37.0 * static_cast<double>(k); }

class CraftingTest : public PanelSceneTest {
 protected:
  // Every test starts on the main inventory screen, where the crafting panel is drawn.
  void SetUp() override {
    PanelSceneTest::SetUp();
    open(INVENTORY_TYPE::MAIN);
  }
  // Gives indices into CraftingRecipes::recipes in the order the game lists its craftable recipes.
  // The tests treat this order as the order of the output boxes: the count of boxes is checked
  // against it, and a recipe's box is its position in this list.
  std::vector<std::size_t> shownRecipes() const {
    std::vector<std::size_t> shown;
    for (const auto& craftable : game->craftableRecipes()) shown.push_back(craftable.recipe);
    return shown;
  }
  // Each stack becomes "type xcount", so expectations can see placeholders such as "air x0" that a
  // take leaves behind until the next frame.
  std::vector<std::string> craftingArea() const {
    std::vector<std::string> stacks;
    for (const Item& stack : game->inCrafting) stacks.push_back(stack.type + " x" + std::to_string(stack.count));
    return stacks;
  }
  // Takes output box j with a click on it.
  void takeOutput(std::size_t j) { clickAt(slotX(j) + 16, kOutputsY + 16); }
};

// The kinds an alternative names: the id itself, or every member of its
// group.
std::vector<std::string> kindsOf(const CraftingRecipes::Alternative& alternative) {
  // A '~' prefix marks a group, and any other id, empty included, stands for itself as the single
  // kind.
  if (alternative.type.empty() || alternative.type[0] != '~') return {alternative.type};
  std::vector<std::string> kinds;
  // The group is looked up without its '~'. If the lookup does not give a map, the alternative
  // names no kinds and adds no areas.
  Value members = BlockInfo::blockGroups.get(alternative.type.substr(1));
  if (members.isMap()) {
    // Only the map's keys are used as member kinds, and its values are ignored.
    for (const auto& [kind, listed] : members.asMap()) kinds.push_back(kind);
  }
  return kinds;
}

// Every smallest crafting area that meets a recipe: one stack per entry, of
// one kind that one of its alternatives names, holding exactly what that
// alternative asks for.
std::vector<std::vector<Item>> smallestAreas(const Recipe& recipe) {
  // The list starts with one empty area, so the first entry turns it into one-stack areas and each
  // later entry multiplies the list by the number of kinds it allows. For example, entries {coal 1
  // | stick 1} and {stick 2} give {coal x1, stick x2} and {stick x1, stick x2}. An entry with no
  // kinds empties the list, and the test asserts against that.
  std::vector<std::vector<Item>> areas{{}};
  for (const auto& entry : recipe.input) {
    std::vector<std::vector<Item>> grown;
    for (const auto& area : areas) {
      for (const auto& alternative : entry) {
        for (const std::string& kind : kindsOf(alternative)) {
          grown.push_back(area);
          grown.back().emplace_back(kind, alternative.count);
        }
      }
    }
    areas = std::move(grown);
  }
  return areas;
}

// Each stack is followed by a space, and the text is used only in failure messages.
std::string describe(const std::vector<Item>& area) {
  std::string text;
  for (const Item& stack : area) text += stack.type + " x" + std::to_string(stack.count) + " ";
  return text;
}

// ---- the recipe table ---------------------------------------------------------------

TEST_F(CraftingTest, EveryRecipeCraftsFromItsSmallestAreaAndNotFromOneItemFewer) {
  // The table is copied and its size pinned at 44, so this test walks exactly that many recipes.
  const std::vector<Recipe> recipes = CraftingRecipes::recipes;
  ASSERT_EQ(recipes.size(), 44u);
  std::size_t areasTried = 0;
  for (std::size_t r = 0; r < recipes.size(); ++r) {
    const Recipe& recipe = recipes[r];
    const auto areas = smallestAreas(recipe);
    ASSERT_FALSE(areas.empty()) << recipe.output.type;
    for (const auto& area : areas) {
      const std::string what = recipe.output.type + " from " + describe(area);
      ++areasTried;
      // The area is set directly and the hand emptied, and a frame is drawn with the pointer away
      // from the panel before the shown outputs are read.
      game->inCrafting = area;
      game->draggingItem.item = Item();
      pointAt(0, 0);
      screenFrame();
      std::vector<std::size_t> shown = shownRecipes();
      auto at = std::find(shown.begin(), shown.end(), r);
      ASSERT_NE(at, shown.end()) << what;
      EXPECT_EQ(boxesInRow(kOutputsY).size(), shown.size()) << what;

      // The box to click is the recipe's position among the shown outputs, not its index in the
      // table.
      takeOutput(static_cast<std::size_t>(at - shown.begin()));
      const Item& hand = game->draggingItem.item;
      EXPECT_EQ(hand.type, recipe.output.type) << what;
      EXPECT_EQ(hand.count, recipe.output.count) << what;
      EXPECT_LE(hand.count, Scene_Game::getStackSize(hand.type)) << what;
      EXPECT_TRUE(Scene_Game::sameItems(hand, recipe.output)) << what;
      // Because the area is smallest, every stack must be used up entirely, and a used-up stack
      // stays as an "air x0" placeholder until the next frame.
      for (const Item& stack : game->inCrafting) {
        EXPECT_EQ(stack.type + " x" + std::to_string(stack.count), "air x0") << what << ": all of it was needed";
      }
      // The next frame drops the placeholders, so the area must then be empty.
      pointAt(0, 0);
      screenFrame();
      EXPECT_TRUE(game->inCrafting.empty()) << what;

      // Each stack in turn is made one smaller, and a stack of 1 is removed outright. For {coal
      // x1, stick x2} this tries {stick x2} and then {coal x1, stick x1}, and in neither may the
      // recipe show.
      for (std::size_t e = 0; e < area.size(); ++e) {
        std::vector<Item> fewer = area;
        if (--fewer[e].count == 0) fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(e));
        game->inCrafting = fewer;
        screenFrame();
        shown = shownRecipes();
        EXPECT_EQ(std::find(shown.begin(), shown.end(), r), shown.end()) << what << " less one " << area[e].type;
      }
      game->inCrafting.clear();
    }
  }
  // Every recipe must have given at least one area.
  EXPECT_GE(areasTried, recipes.size());
}

// ---- matching and taking ------------------------------------------------------------

struct Stacks {
  // Pairs allow brace initialisation in the case tables. items() turns them into Items, and text()
  // gives the same form as craftingArea().
  std::vector<std::pair<std::string, std::int32_t>> list;
  std::vector<Item> items() const {
    std::vector<Item> made;
    for (const auto& [type, count] : list) made.emplace_back(type, count);
    return made;
  }
  std::vector<std::string> text() const {
    std::vector<std::string> shown;
    for (const auto& [type, count] : list) shown.push_back(type + " x" + std::to_string(count));
    return shown;
  }
};

TEST_F(CraftingTest, TakingAnOutputTakesOnlyFromTheStackThatMetEachEntryAndNeverBelowZero) {
  using Slot = CraftingRecipes::Slot;
  // Each recipe entry is a list of alternatives. afterTake is the area right after the click, with
  // placeholders, and nextFrame is the area once a frame has tidied it.
  struct Case {
    const char* what;
    std::vector<Slot> input;
    Stacks area;
    bool shows;
    Stacks afterTake, nextFrame;
  } cases[] = {
      {"coal met the first entry: the stick the other alternative names pays only for the second",
       {{{"coal", 1}, {"stick", 1}}, {{"stick", 2}}},
       {{{"coal", 5}, {"stick", 5}}},
       true,
       {{{"coal", 4}, {"stick", 3}}},
       {{{"coal", 4}, {"stick", 3}}}},
      {"a group's alternative takes from the member that met it",
       {{{"~coal", 2}, {"charcoal", 1}}},
       {{{"charcoal", 3}}},
       true,
       {{{"charcoal", 1}}},
       {{{"charcoal", 1}}}},
      {"two entries met by one stack of 1: it empties, never below 0, and the stack no entry wanted stays",
       {{{"coal", 1}}, {{"coal", 1}}},
       {{{"coal", 1}, {"dirt", 4}}},
       true,
       {{{"air", 0}, {"dirt", 4}}},
       {{{"dirt", 4}}}},
      {"one entry of 2 takes 2 from a stack of 2", {{{"coal", 2}}}, {{{"coal", 2}}}, true, {{{"air", 0}}}, {}},
      {"one entry of 2 is not met by two stacks of 1", {{{"coal", 2}}}, {{{"coal", 1}, {"coal", 1}}}, false, {}, {}},
      {"a stack no entry needs keeps a one-entry recipe hidden",
       {{{"coal", 1}}},
       {{{"coal", 3}, {"dirt", 1}}},
       false,
       {},
       {}},
  };
  for (const Case& c : cases) {
    // The table is replaced by one recipe making torch x2, so when it shows it is output box 0.
    // Case one shows the entries being paid separately: coal x5 pays 1 for the first entry and
    // stick x5 pays 2 for the second, leaving coal x4 and stick x3.
    CraftingRecipes::recipes = {Recipe{c.input, Item("torch", 2)}};
    game->inCrafting = c.area.items();
    game->draggingItem.item = Item();
    pointAt(0, 0);
    screenFrame();
    // Cases where the recipe is hidden still click box 0, to prove the click takes nothing and
    // changes nothing.
    ASSERT_EQ(game->craftableRecipes().size(), c.shows ? 1u : 0u) << c.what;
    takeOutput(0);
    if (!c.shows) {
      EXPECT_EQ(game->draggingItem.item.type, "air") << c.what;
      EXPECT_EQ(craftingArea(), c.area.text()) << c.what;
      continue;
    }
    // Shown cases are checked twice: the area right after the take, then after a frame removes
    // emptied stacks. For example, coal x1 meeting two entries becomes "air x0" rather than a
    // negative count.
    EXPECT_EQ(game->draggingItem.item.count, 2) << c.what;
    EXPECT_EQ(craftingArea(), c.afterTake.text()) << c.what;
    pointAt(0, 0);
    screenFrame();
    EXPECT_EQ(craftingArea(), c.nextFrame.text()) << c.what;
  }
}

TEST_F(CraftingTest, TakingNeedsAnEmptyHandOrRoomForTheOutputAndIsFreeInCreativeMode) {
  // stone x1 makes stone_bricks x1 (box 0) and stone_bricks_x x1 (box 1).
  struct Case {
    const char* what;
    const char* mode;
    Item hand;
    std::int32_t handAfter;
    std::int32_t stoneAfter;
  } cases[] = {
      {"an empty hand takes it", "survival", Item(), 1, 2},
      {"a hand of it with room adds to it", "survival", Item("stone_bricks", 99), 100, 2},
      {"a full hand takes nothing and nothing is used", "survival", Item("stone_bricks", 100), 100, 3},
      {"a hand of another kind takes nothing", "survival", Item("dirt", 5), 5, 3},
      {"creative outputs are free", "creative", Item(), 1, 3},
  };
  // Each case starts from stone x3. Taking one output uses 1 stone, leaving 2, while a refused
  // take or creative mode leaves 3.
  for (const Case& c : cases) {
    world->gameMode = c.mode;
    game->inCrafting = {Item("stone", 3)};
    game->draggingItem.item = c.hand;
    // The cases show that a hand of 100 stone_bricks counts as full and that a hand of another
    // kind refuses the output.
    takeOutput(0);
    EXPECT_EQ(game->draggingItem.item.count, c.handAfter) << c.what;
    EXPECT_EQ(craftingArea(), std::vector<std::string>{"stone x" + std::to_string(c.stoneAfter)}) << c.what;
  }
}

TEST_F(CraftingTest, OutputsShowInBoxes37PixelsApartAndTheHintWhenNothingIsMade) {
  // With an empty area, the first frame draws neither output boxes nor the hint, but it does draw
  // the background at (322, 150) and the title on layer 23.
  screenFrame();
  EXPECT_TRUE(boxesInRow(kOutputsY).empty()) << "an empty area shows no outputs";
  EXPECT_FALSE(shownText("These items do not craft into anything")) << "and no hint";
  expectOneAt(*game->uiEntity, "craftingBG", 322, 150);
  auto title = shownText("Crafting");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->layer, 23);

  game->inCrafting = {Item("stone", 1)};
  // The pointer rests on box 1, so the frame's tooltip is the capitalised name of stone_bricks_x.
  // Item icons sit 8 pixels inside their boxes.
  pointAt(slotX(1) + 16, kOutputsY + 16);
  screenFrame();
  EXPECT_EQ(boxesInRow(kOutputsY), (std::vector<double>{326, 363}));
  EXPECT_EQ(quadsShowing(*game->uiEntity, "stone_bricks").at(0).box[0], 326 + 8);
  EXPECT_EQ(quadsShowing(*game->uiEntity, "stone_bricks_x").at(0).box[0], 363 + 8);
  EXPECT_EQ(game->tooltip, Scene_Game::capFirst(BlockInfo::get("stone_bricks_x").name()));
  EXPECT_FALSE(shownText("These items do not craft into anything"));

  // Dirt meets no entry, so the stone recipe is hidden and the hint appears on the same layer as
  // the title.
  game->inCrafting = {Item("stone", 1), Item("dirt", 1)};
  screenFrame();
  EXPECT_TRUE(boxesInRow(kOutputsY).empty()) << "one entry, two stacks";
  auto hint = shownText("These items do not craft into anything");
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->layer, 23);
}

// ---- the crafting slots -------------------------------------------------------------

TEST_F(CraftingTest, OneEmptySlotFollowsTheStacksUntilThereAreFive) {
  // An empty area still shows one slot, at 326, with its placing hint as the tooltip.
  pointAt(slotX(0) + 16, kSlotsY + 16);
  screenFrame();
  EXPECT_EQ(boxesInRow(kSlotsY), (std::vector<double>{326}));
  EXPECT_EQ(game->tooltip, "Place items to craft");

  const char* kinds[] = {"coal", "dirt", "stone", "sand", "rock"};
  // Each click lands on the trailing empty slot k and adds the held stack there, so the row grows
  // by one box at a time.
  for (std::size_t k = 0; k < 5; ++k) {
    game->draggingItem.item = Item(kinds[k], 3);
    clickAt(slotX(k) + 16, kSlotsY + 16);
    EXPECT_EQ(game->inCrafting.size(), k + 1) << "a stack put into the empty slot joins the area";
  }
  game->draggingItem.item = Item("wool", 2, Value::map({{"type", "red"}}));
  // slotX(5) lies past the fifth box, so the click does nothing and the hand keeps both wool.
  clickAt(slotX(5) + 16, kSlotsY + 16);
  EXPECT_EQ(game->inCrafting.size(), 5u) << "no sixth slot";
  EXPECT_EQ(game->draggingItem.item.count, 2);
  EXPECT_EQ(boxesInRow(kSlotsY), (std::vector<double>{326, 363, 400, 437, 474}));

  // Taking the whole first stack: the next frame closes the gap.
  game->inCrafting = {Item("coal", 3), Item("dirt", 2), Item("stone", 1)};
  game->draggingItem.item = Item();
  clickAt(slotX(0) + 16, kSlotsY + 16);
  EXPECT_EQ(game->draggingItem.item.type, "coal");
  // The taken stack leaves an air placeholder in its place, and the gap only closes on the next
  // frame.
  EXPECT_EQ(game->inCrafting.at(0).type, "air");
  pointAt(0, 0);
  screenFrame();
  EXPECT_EQ(craftingArea(), (std::vector<std::string>{"dirt x2", "stone x1"}));
  EXPECT_EQ(boxesInRow(kSlotsY), (std::vector<double>{326, 363, 400}));
}

TEST_F(CraftingTest, TheSlotsWaitForTheMouseToGoUp) {
  game->draggingItem.item = Item("coal", 3);
  // While the screen waits for the mouse to go up, a click on a slot neither places nor takes
  // anything.
  main.waitingForMouseUp = true;
  clickAt(slotX(0) + 16, kSlotsY + 16);
  EXPECT_TRUE(game->inCrafting.empty());
  EXPECT_EQ(game->draggingItem.item.count, 3);
}

// ---- the creative list --------------------------------------------------------------

class CreativeTest : public CraftingTest {
 protected:
  void SetUp() override {
    CraftingTest::SetUp();
    // The creative list and the trash appear only in creative mode, and later tests switch to
    // survival to see them go.
    world->gameMode = "creative";
  }
  // Stacks alternate between coal at even indices and dirt at odd ones, each of count 1, so the
  // first list slot always holds coal.
  void offer(std::size_t n) {
    BlockInfo::creativeInventory.clear();
    for (std::size_t i = 0; i < n; ++i) BlockInfo::creativeInventory.emplace_back(i % 2 ? "dirt" : "coal", 1);
  }
  std::size_t listSlots() const {
    std::size_t n = 0;
    // The list's boxes are counted over its three rows, at y 244, 276 and 308.
    for (double y : {244.0, 276.0, 308.0}) n += boxesInRow(y).size();
    return n;
  }
  // Both page arrows are clicked at y 345.
  void clickArrow(double x) { clickAt(x, 345); }
};

TEST_F(CreativeTest, PagesOfThirtyWithArrowsAndTheirNumber) {
  struct Case {
    std::size_t items;
    std::vector<std::size_t> slotsPerPage;
  } cases[] = {{45, {30, 15}}, {60, {30, 30, 0}}, {30, {30, 0}}, {29, {29}}};
  for (const Case& c : cases) {
    offer(c.items);
    game->creativeInventoryPage = 0;
    for (std::size_t page = 0; page < c.slotsPerPage.size(); ++page) {
      const std::string what = std::to_string(c.items) + " items, page " + std::to_string(page);
      pointAt(0, 0);
      screenFrame();
      EXPECT_EQ(game->creativeInventoryPage, static_cast<std::int32_t>(page)) << what;
      EXPECT_EQ(listSlots(), c.slotsPerPage[page]) << what;
      ASSERT_TRUE(shownText(std::to_string(page + 1))) << what;
      EXPECT_EQ(quadsShowing(*game->uiEntity, "arrowLeftLong").size(), page > 0 ? 1u : 0u) << what;
      const bool last = page + 1 == c.slotsPerPage.size();
      ASSERT_EQ(quadsShowing(*game->uiEntity, "arrowRightLong").size(), last ? 0u : 1u) << what;
      // The right arrow is at W/2 + 150 and is clicked only while a later page exists.
      if (!last) clickArrow(W * 0.5 + 150);
    }
    // A click where the right arrow would be on the last page leaves the page unchanged.
    clickArrow(W * 0.5 + 150);
    EXPECT_EQ(game->creativeInventoryPage, static_cast<std::int32_t>(c.slotsPerPage.size() - 1))
        << c.items << ": no page past the last";
  }

  offer(45);
  game->creativeInventoryPage = 1;
  // Pointing at the left arrow draws it at y 342 rather than 340, as the unhovered right arrow
  // shows. A click there goes back one page.
  pointAt(W * 0.5 + 85, 350);
  screenFrame();
  expectOneAt(*game->uiEntity, "arrowLeftLong", W * 0.5 + 69, 342, "a hovered arrow sits 2 pixels lower");
  clickArrow(W * 0.5 + 85);
  EXPECT_EQ(game->creativeInventoryPage, 0);
  expectOneAt(*game->uiEntity, "creativeInventory", 285, 240);
  expectOneAt(*game->uiEntity, "arrowRightLong", W * 0.5 + 133, 340);
}

TEST_F(CreativeTest, ClicksTakeOneOrAFullStackAndThrowAwayOtherStacks) {
  enum Button { LEFT, SHIFT_LEFT, LEFT_AND_RIGHT };
  struct Case {
    const char* what;
    Item hand;
    Button button;
    const char* handType;
    std::int32_t handCount;
  } cases[] = {
      {"an empty hand takes one", Item(), LEFT, "coal", 1},
      {"again adds one", Item("coal", 1), LEFT, "coal", 2},
      {"never past the stack size", Item("coal", 100), LEFT, "coal", 100},
      {"shift takes a full stack", Item(), SHIFT_LEFT, "coal", 100},
      {"shift fills a held stack of it", Item("coal", 7), SHIFT_LEFT, "coal", 100},
      {"another stack is thrown away", Item("dirt", 5), LEFT, "air", 0},
      {"with shift it loses one", Item("dirt", 5), SHIFT_LEFT, "dirt", 4},
      {"with the right button too it loses one", Item("dirt", 5), LEFT_AND_RIGHT, "dirt", 4},
      {"with shift the last one goes", Item("dirt", 1), SHIFT_LEFT, "air", 0},
  };
  offer(2);
  for (const Case& c : cases) {
    game->draggingItem.item = c.hand;
    pointAt(285 + 4 + 16, 244 + 16);
    // The button is held through one frame and released afterwards, and the click's effect is read
    // after that frame. press takes down, right and shift in that order.
    press(true, c.button == LEFT_AND_RIGHT, c.button == SHIFT_LEFT);
    screenFrame();
    press(false);
    EXPECT_EQ(game->draggingItem.item.type, c.handType) << c.what;
    EXPECT_EQ(game->draggingItem.item.count, c.handCount) << c.what;
    EXPECT_EQ(game->tooltip, "Coal") << c.what;
  }
  // Taking up to 100 coal left the list's own stack at 1.
  EXPECT_EQ(BlockInfo::creativeInventory[0].count, 1) << "the list's stacks are copied";

  world->gameMode = "survival";
  game->draggingItem.item = Item();
  // In survival the same point has no list, so the click takes nothing and no list boxes are
  // drawn.
  clickAt(285 + 4 + 16, 244 + 16);
  EXPECT_EQ(game->draggingItem.item.type, "air") << "no creative list in survival mode";
  EXPECT_EQ(listSlots(), 0u);
}

// ---- the trash ----------------------------------------------------------------------

TEST_F(CreativeTest, TheTrashOpensUnderAHeldStackAndDestroysItOnAClick) {
  // The trash's left edge is at W/2 + 181, and clicks use x + 8 to land inside it.
  const double trashX = W * 0.5 + 181;
  pointAt(trashX + 8, 110);
  screenFrame();
  // With nothing held, the closed lid is drawn at y 100. Holding a stack swaps it for the open lid
  // at y 98 on the next frame.
  expectOneAt(*game->uiEntity, "trashClosed", trashX, 100, "nothing held");
  EXPECT_TRUE(quadsShowing(*game->uiEntity, "trashOpen").empty());

  game->draggingItem.item = Item("coal", 40);
  screenFrame();
  expectOneAt(*game->uiEntity, "trashOpen", trashX, 98);
  EXPECT_EQ(game->draggingItem.item.count, 40) << "only a click destroys";
  // The click destroys the held stack outright, without creating a drop in the world.
  clickAt(trashX + 8, 110);
  EXPECT_EQ(game->draggingItem.item.type, "air");
  EXPECT_EQ(world->drops.asMap().size(), 0u);

  game->draggingItem.item = Item("coal", 40);
  // A click exactly on the left edge counts as outside, so the stack is kept.
  clickAt(trashX, 110);
  EXPECT_EQ(game->draggingItem.item.count, 40) << "the edge is outside";

  // The trash also works while a chest screen is open.
  open(INVENTORY_TYPE::CHEST, "object1");
  game->draggingItem.item = Item("coal", 40);
  clickAt(trashX + 8, 110);
  EXPECT_EQ(game->draggingItem.item.type, "air") << "on every screen";

  world->gameMode = "survival";
  // In survival neither lid is drawn, and the click leaves the stack in hand.
  game->draggingItem.item = Item("coal", 40);
  clickAt(trashX + 8, 110);
  EXPECT_EQ(game->draggingItem.item.count, 40);
  EXPECT_TRUE(quadsShowing(*game->uiEntity, "trashOpen").empty());
  EXPECT_TRUE(quadsShowing(*game->uiEntity, "trashClosed").empty());
}

}  // namespace
