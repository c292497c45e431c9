// The chest and campfire panels in scripted frames: the slots of the
// object's record, what each campfire row lets in, the bars, and that an edit
// reaches the save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/scenes/PanelFixture.h"
#include "world/Region.h"

namespace {

using game_fixture::expectOneAt;
using game_fixture::quadsShowing;
using orvane::Value;
using scenes::INVENTORY_TYPE;

// A list of n serialized empty items, the shape each of the campfire's slot lists starts in.
Value emptyItems(int n) {
  Value list = Value::array();
  for (int i = 0; i < n; ++i) list.push(Inventory::emptyItem().serialize());
  return list;
}

// Renders a stored stack as "type xcount" for comparison; an empty slot reads "air x0" in these
// tests.
std::string stackText(const Value& stored) {
  const Item stack = Item::deserialize(stored);
  return stack.type + " x" + std::to_string(stack.count);
}

class ContainersTest : public PanelSceneTest {
 protected:
  // Adds a chest at 12, 250 with an empty items list and returns its id. The first time the panel
  // shows the chest, it fills that list to twenty slots.
  std::string placeChest() {
    Value chest = world->addObject("chest", 12, 250, Value::map({{"items", Value::array()}}));
    EXPECT_TRUE(chest.isMap());
    return chest.get("id").asString();
  }
  // A campfire whose six lists each have three entries: three slots per row plus one timer per
  // slot.
  std::string placeCampfire() {
    Value campfire = world->addObject("campfire", 12, 250,
                                      Value::map({{"fuel", emptyItems(3)},
                                                  {"currentFuel", emptyItems(3)},
                                                  {"input", emptyItems(3)},
                                                  {"output", emptyItems(3)},
                                                  {"fuelTimers", Value::array({0, 0, 0})},
                                                  {"itemTimers", Value::array({0, 0, 0})}}));
    EXPECT_TRUE(campfire.isMap());
    return campfire.get("id").asString();
  }
  // The tests edit the Value returned here and expect the world's object to change with it, so it
  // is used as a handle to the stored record.
  Value record(const std::string& id) const { return world->objects.get(id); }
  // Saves and closes the world, opens it again from its files with region 0
  // read, and puts a new scene on it.
  void reopen() {
    // The scene is dropped first, the world is saved before it is closed, and only then is it read
    // back.
    game.reset();
    world->saveAll();
    world->close();
    world.reset();
    // The success callback stores the new world; the check below shows it has run by the time
    // fromSave returns.
    World::fromSave("test", [&](std::shared_ptr<World> w) { world = w; }, [] {});
    ASSERT_TRUE(world);
    world->getRegion(0);
    // A fresh scene on the reloaded world, with the same three quad pools the panel tests read and
    // chunk loading marked finished.
    game = std::make_shared<scenes::Scene_Game>("game", target, world);
    game->uiEntity = SW2Helpers::createQuadPoolEntity(Textures::textures, 20);
    game->draggerEntity = SW2Helpers::createQuadPoolEntity(Textures::textures, 24);
    game->tooltipEntity = SW2Helpers::createQuadPoolEntity(Textures::textures, 51);
    game->loadingImportantChunks = false;
  }
};

// x of the first chest column; campfireX gives the three campfire columns 402, 434 and 466.
constexpr double kChestLeft = 290;
double campfireX(int k) { return 402 + 32.0 * k; }

// ---- the chest ----------------------------------------------------------------------

TEST_F(ContainersTest, AChestShowsTwentySlotsAndFillsItsListTheFirstTime) {
  const std::string id = placeChest();
  open(INVENTORY_TYPE::CHEST, id);
  screenFrame();
  expectOneAt(*game->uiEntity, "chestBG", 285, 170);
  EXPECT_TRUE(shownText("Chest storage"));
  std::vector<double> row;
  for (int c = 0; c < 10; ++c) row.push_back(kChestLeft + 32 * c);
  // Slots 0 to 9 lie in the row at y 204 and slots 10 to 19 in the row at 172, each step 32
  // pixels.
  EXPECT_EQ(boxesInRow(204), row) << "slots 0 to 9";
  EXPECT_EQ(boxesInRow(172), row) << "slots 10 to 19, above them";
  Value items = record(id).get("items");
  ASSERT_EQ(items.size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(stackText(items.at(i)), "air x0") << i;

  // A stack in slot 13 shows in the upper row, fourth column; one at 0 is an
  // empty item once the panel has passed over it.
  items.asArray()[13] = Item("coal", 7).serialize();
  // A zero-count stack and, on the next line, a null entry; both read back as the empty item after
  // the next frame.
  items.asArray()[2] = Item("dirt", 0).serialize();
  items.asArray()[5] = Value();
  screenFrame();
  // Slot 13 is in the upper row, column 3: 290 + 3 × 32 + 8 = 394 and 172 + 8 = 180.
  expectOneAt(*game->uiEntity, "coal", kChestLeft + 3 * 32 + 8, 172 + 8);
  EXPECT_EQ(stackText(items.at(2)), "air x0");
  EXPECT_EQ(stackText(items.at(5)), "air x0");
}

TEST_F(ContainersTest, AScreenWhoseObjectIsGoneShowsOnlyTheInventoryAndTheCampfiresFrame) {
  // No object has this id. The chest shows nothing of its own, while the 40 inventory boxes still
  // appear.
  open(INVENTORY_TYPE::CHEST, "object404");
  screenFrame();
  EXPECT_TRUE(quadsShowing(*game->uiEntity, "chestBG").empty());
  EXPECT_EQ(quadsShowing(*game->uiEntity, "inventoryBox1").size(), 40u);

  // The campfire panel still draws its background and title without an object.
  open(INVENTORY_TYPE::CAMPFIRE, "object404");
  screenFrame();
  expectOneAt(*game->uiEntity, "campfireBG", 398, 170);
  EXPECT_TRUE(shownText("Cooking"));
  EXPECT_EQ(quadsShowing(*game->uiEntity, "inventoryBox1").size(), 40u);
}

TEST_F(ContainersTest, AStackPutIntoAChestMarksItsRegionAndIsThereAfterAReload) {
  const std::string id = placeChest();
  reopen();
  open(INVENTORY_TYPE::CHEST, id);
  screenFrame();
  Region* region = world->getRegion(12);
  // Cleared so the click below is the only thing that can set it.
  region->needsSave = false;
  game->draggingItem.item = Item("wool", 30, Value::map({{"type", "red"}}));
  // The centre of slot 13: 290 + 96 + 16 = 402 and 172 + 16 = 188.
  clickAt(kChestLeft + 3 * 32 + 16, 172 + 16);
  EXPECT_TRUE(region->needsSave);
  EXPECT_EQ(game->draggingItem.item.type, "air");

  // The second reload shows the stack, with its data, written into the save.
  reopen();
  Value items = record(id).get("items");
  ASSERT_EQ(items.size(), 20u);
  const Item kept = Item::deserialize(items.at(13));
  EXPECT_EQ(kept.type, "wool");
  EXPECT_EQ(kept.count, 30);
  EXPECT_EQ(kept.data.get("type").asString(), "red");
}

// Stacks kept by slot in a map (an edit's shape) are read as a list with a
// warning; opening the chest shows them and empties nothing, nor does a
// record the reading never saw.
TEST_F(ContainersTest, AChestOfStacksBySlotOpensWithItsStacks) {
  // Stacks kept under slot keys "0" and "1" rather than in a list.
  const Value byKey = Value::map({{"0", Item("dirt", 5).serialize()}, {"1", Item("torch", 3).serialize()}});
  // Added in map form and never reloaded, so opening it must keep the torch at slot 1.
  Value unread = world->addObject("chest", 14, 250, Value::map({{"items", byKey.clone()}}));
  ASSERT_TRUE(unread.isMap());
  open(INVENTORY_TYPE::CHEST, unread.get("id").asString());
  screenFrame();
  EXPECT_EQ(stackText(record(unread.get("id").asString()).get("items").at(1)), "torch x3");

  const std::string id = placeChest();
  // Stored in map form on a chest that is then saved and reloaded, which logs the warning checked
  // below.
  record(id).set("items", byKey.clone());
  orvane::LogCapture log;
  reopen();
  EXPECT_TRUE(log.contains("chest " + id + "'s items {0 => ")) << log.text();
  open(INVENTORY_TYPE::CHEST, id);
  screenFrame();
  const Value items = record(id).get("items");
  ASSERT_EQ(items.size(), 20u);
  EXPECT_EQ(stackText(items.at(0)), "dirt x5");
  EXPECT_EQ(stackText(items.at(1)), "torch x3");
  reopen();
  EXPECT_EQ(stackText(record(id).get("items").at(1)), "torch x3") << "and saved so";
}

TEST_F(ContainersTest, AChestTakesClicksOnlyAfterTheOpeningClickIsReleased) {
  const std::string id = placeChest();
  game->showInventory(INVENTORY_TYPE::CHEST, id);
  // Opening the panel makes the scene wait for the mouse button to be released.
  ASSERT_TRUE(main.waitingForMouseUp);
  game->draggingItem.item = Item("coal", 3);
  clickAt(kChestLeft + 16, 204 + 16);
  // The first click is ignored while the scene waits, so the hand keeps all three coal.
  EXPECT_EQ(game->draggingItem.item.count, 3);
  main.waitingForMouseUp = false;
  clickAt(kChestLeft + 16, 204 + 16);
  EXPECT_EQ(stackText(record(id).get("items").at(0)), "coal x3");
}

// ---- the campfire -------------------------------------------------------------------

TEST_F(ContainersTest, CampfireRowsTakeOnlyTheirKindsAndOutputsTakeWhatCooks) {
  // Each case gives a row's list and its y (input 175, fuel 214, output 253), the slot's stack
  // before the click and the stack in hand, and what each holds afterwards.
  struct Case {
    const char* what;
    const char* list;
    double y;
    Item slot, hand;
    const char* slotAfter;
    const char* handAfter;
  } cases[] = {
      {"ore goes in to cook", "input", 175, Item(), Item("iron_ore", 3), "iron_ore x3", "air x0"},
      {"wood both cooks", "input", 175, Item(), Item("wood_pine", 2), "wood_pine x2", "air x0"},
      {"fuel does not cook", "input", 175, Item(), Item("coal", 3), "air x0", "coal x3"},
      {"dirt does not cook", "input", 175, Item(), Item("dirt", 3), "air x0", "dirt x3"},
      {"a cooking stack comes out", "input", 175, Item("iron_ore", 2), Item(), "air x0", "iron_ore x2"},
      {"nor can it be swapped for dirt", "input", 175, Item("iron_ore", 2), Item("dirt", 1), "iron_ore x2", "dirt x1"},
      {"coal goes in to burn", "fuel", 214, Item(), Item("coal", 3), "coal x3", "air x0"},
      {"and burns", "fuel", 214, Item(), Item("wood_pine", 2), "wood_pine x2", "air x0"},
      {"ore does not burn", "fuel", 214, Item(), Item("iron_ore", 3), "air x0", "iron_ore x3"},
      {"waiting fuel comes out", "fuel", 214, Item("coal", 2), Item(), "air x0", "coal x2"},
      {"nor can it be swapped for dirt", "fuel", 214, Item("coal", 2), Item("dirt", 1), "coal x2", "dirt x1"},
      {"the empty bucket left by lava comes out", "fuel", 214, Item("bucket_empty", 1), Item(), "air x0",
       "bucket_empty x1"},
      {"a cooked stack comes out", "output", 253, Item("iron_ingot", 4), Item(), "air x0", "iron_ingot x4"},
      {"ore can be put into an output", "output", 253, Item(), Item("iron_ore", 3), "iron_ore x3", "air x0"},
      {"and swapped for a cooked stack", "output", 253, Item("iron_ingot", 4), Item("iron_ore", 3), "iron_ore x3",
       "iron_ingot x4"},
      {"and merged with ore there", "output", 253, Item("iron_ore", 4), Item("iron_ore", 1), "iron_ore x5", "air x0"},
      {"dirt is not put into an output", "output", 253, Item(), Item("dirt", 3), "air x0", "dirt x3"},
      {"nor is more of a cooked kind put in", "output", 253, Item("iron_ingot", 4), Item("iron_ingot", 1),
       "iron_ingot x4", "iron_ingot x1"},
  };
  const std::string id = placeCampfire();
  open(INVENTORY_TYPE::CAMPFIRE, id);
  Region* region = world->getRegion(12);
  for (const Case& c : cases) {
    // Each case runs on all three slots of its row.
    for (int k = 0; k < 3; ++k) {
      Value list = record(id).get(c.list);
      list.asArray()[static_cast<std::size_t>(k)] = c.slot.serialize();
      game->draggingItem.item = c.hand;
      // Reset before each click, so it must be set exactly when the slot's text changes.
      region->needsSave = false;
      clickAt(campfireX(k) + 16, c.y + 16);
      const std::string what = std::string(c.what) + ", slot " + std::to_string(k);
      EXPECT_EQ(stackText(list.at(static_cast<std::size_t>(k))), c.slotAfter) << what;
      EXPECT_EQ(stackText(game->draggingItem.item.serialize()), c.handAfter) << what;
      EXPECT_EQ(region->needsSave, std::string(c.slotAfter) != stackText(c.slot.serialize())) << what;
      // Empties the slot again so the next slot and case start from the same state.
      list.asArray()[static_cast<std::size_t>(k)] = Inventory::emptyItem().serialize();
    }
  }
}

TEST_F(ContainersTest, EmptyCookingAndFuelSlotsSayWhatGoesInThem) {
  const std::string id = placeCampfire();
  open(INVENTORY_TYPE::CAMPFIRE, id);
  struct Case {
    double y;
    const char* tooltip;
  } cases[] = {{175, "Place items to cook"}, {214, "Place fuel to cook"}, {253, ""}};
  for (const Case& c : cases) {
    pointAt(campfireX(2) + 16, c.y + 16);
    screenFrame();
    EXPECT_EQ(game->tooltip, c.tooltip) << c.y;
    // Cleared so each case reads only its own tooltip.
    game->tooltip.clear();
  }
  expectOneAt(*game->uiEntity, "campfireBG", 398, 170);
  EXPECT_EQ(boxesInRow(175), (std::vector<double>{402, 434, 466}));
  EXPECT_EQ(boxesInRow(214), (std::vector<double>{402, 434, 466}));
  EXPECT_EQ(boxesInRow(253), (std::vector<double>{402, 434, 466}));
}

TEST_F(ContainersTest, BarsShowCookingProgressAndTheFuelLeftWithinTheirTrack) {
  const std::string id = placeCampfire();
  open(INVENTORY_TYPE::CAMPFIRE, id);
  Value campfire = record(id);
  // A quad's width, right minus left.
  auto width = [](const game_fixture::Quad& quad) { return quad.box[2] - quad.box[0]; };
  struct Case {
    const char* what;
    double itemTimer, fuelTimer;
    bool fuelWaiting;
    double green, red;
    bool faded;
  } cases[] = {
      {"half cooked, half burnt", 175, 150, false, 13, 13, true},
      {"just lit", 0, 300, false, 0, 26, true},
      {"done but no output slot free: the bar stays full", 700, 1, false, 26, 26.0 / 300, true},
      {"a stack waiting in the slot shows instead of the burning one", 35, 30, true, 2.6, 2.6, false},
      {"burnt out: no bar", 35, 0, false, 2.6, -1, false},
  };
  for (const Case& c : cases) {
    campfire.get("input").asArray()[0] = Item("iron_ore", 1).serialize();
    campfire.get("itemTimers").asArray()[0] = c.itemTimer;
    campfire.get("currentFuel").asArray()[1] = Item("coal", 1).serialize();
    campfire.get("fuelTimers").asArray()[1] = c.fuelTimer;
    campfire.get("fuel").asArray()[1] = (c.fuelWaiting ? Item("dirt", 4) : Item()).serialize();
    // Points away from the campfire panel at 398, 170 before each frame.
    pointAt(0, 0);
    screenFrame();
    auto green = quadsShowing(*game->uiEntity, "itemBarGreen");
    ASSERT_EQ(green.size(), 1u) << c.what;
    // Each bar starts 3 pixels in from its slot's left edge and top: 402 + 3 and 175 + 3.
    EXPECT_EQ(green[0].box[0], campfireX(0) + 3) << c.what;
    EXPECT_EQ(green[0].box[1], 178) << c.what;
    EXPECT_NEAR(width(green[0]), c.green, 1e-9) << c.what;
    auto red = quadsShowing(*game->uiEntity, "itemBarRed");
    auto grey = quadsShowing(*game->uiEntity, "itemBarGrey");
    // A grey track lies under each bar shown, so there is only one when no fuel burns.
    EXPECT_EQ(grey.size(), c.red < 0 ? 1u : 2u) << c.what;
    if (c.red < 0) {
      EXPECT_TRUE(red.empty()) << c.what;
    } else {
      ASSERT_EQ(red.size(), 1u) << c.what;
      EXPECT_EQ(red[0].box[0], campfireX(1) + 3) << c.what;
      EXPECT_EQ(red[0].box[1], 217) << c.what;
      EXPECT_NEAR(width(red[0]), c.red, 1e-9) << c.what;
    }
    auto coal = quadsShowing(*game->uiEntity, "coal");
    ASSERT_EQ(coal.size(), c.faded ? 1u : 0u) << c.what;
    if (c.faded) {
      // The faded burning coal sits 8 pixels into the second fuel slot, 434 + 8 and 214 + 8, drawn
      // at alpha 0x4C / 255.
      EXPECT_EQ(coal[0].box[0], campfireX(1) + 8) << c.what;
      EXPECT_EQ(coal[0].box[1], 222) << c.what;
      EXPECT_DOUBLE_EQ(coal[0].color[3], 0x4C / 255.0) << c.what;
    }
  }
  // After five frames the record still holds the coal.
  EXPECT_EQ(Item::deserialize(campfire.get("currentFuel").at(1)).type, "coal") << "the panel only reads the fire";
}

TEST_F(ContainersTest, ABurningItemThePackLacksIsLoggedOnceAndKeepsBurning) {
  const std::string id = placeCampfire();
  open(INVENTORY_TYPE::CAMPFIRE, id);
  Value campfire = record(id);
  campfire.get("currentFuel").asArray()[0] = Item("charcoal", 1).serialize();
  campfire.get("fuelTimers").asArray()[0] = 100;
  orvane::LogCapture log;
  screenFrame();
  screenFrame();
  // Two frames run, yet the missing texture is logged only once.
  EXPECT_TRUE(log.contains("(campfire current fuel) Bad texture charcoal"));
  // The first and last occurrence match, so "charcoal" appears in the log just once.
  EXPECT_EQ(log.text().find("charcoal"), log.text().rfind("charcoal")) << "once";
  // The item draws with the "missing" texture, and the record keeps the charcoal.
  EXPECT_EQ(quadsShowing(*game->uiEntity, "missing").size(), 1u);
  EXPECT_EQ(Item::deserialize(campfire.get("currentFuel").at(0)).type, "charcoal");
}

}  // namespace
