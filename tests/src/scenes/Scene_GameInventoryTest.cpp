// The inventory screens in scripted frames: opening and closing, the slot
// mouse rules, one slot's drawing and the inventory panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Palette.h"
#include "orvane/Log.h"
#include "src/scenes/InventoryFixture.h"
#include "world/Region.h"

namespace {

using game_fixture::expectOneAt;
using game_fixture::quadsOf;
using game_fixture::quadsShowing;
using orvane::Value;
using scenes::INVENTORY_TYPE;
using scenes::Scene_Game;

// Fixture for these tests; dropCount reports how many entries the world's drops map holds, and
// tests reset that map to an empty one before they count.
class InventoryTest : public InventorySceneTest {
 protected:
  std::size_t dropCount() const { return world->drops.asMap().size(); }
};

// ---- opening and closing ----------------------------------------------------------

TEST_F(InventoryTest, TheKeyTogglesTheMainScreenAndClosesAnyOther) {
  // One showInventory call: the type and id passed in, then the screen type, screen id and
  // inventoryAnimation expected right after it.
  struct Call {
    std::optional<INVENTORY_TYPE> type;
    std::string id;
    INVENTORY_TYPE open;
    std::string openId;
    double animation;
  };
  // A named sequence of calls run in order; each later call sees the screen the earlier calls left
  // open.
  struct Case {
    const char* what;
    std::vector<Call> calls;
  } cases[] = {
      {"E opens the main screen, E closes it",
       {{std::nullopt, "main", INVENTORY_TYPE::MAIN, "", -96}, {std::nullopt, "main", INVENTORY_TYPE::CLOSED, "", 0}}},
      {"E on a chest screen closes it, the next E opens the main screen",
       {{INVENTORY_TYPE::CHEST, "object1", INVENTORY_TYPE::CHEST, "object1", -96},
        {std::nullopt, "main", INVENTORY_TYPE::CLOSED, "", 0},
        {std::nullopt, "main", INVENTORY_TYPE::MAIN, "", -96}}},
      {"another chest's id closes instead of switching",
       {{INVENTORY_TYPE::CHEST, "object1", INVENTORY_TYPE::CHEST, "object1", -96},
        {INVENTORY_TYPE::CHEST, "object2", INVENTORY_TYPE::CLOSED, "", 0}}},
      {"a campfire switches from the main screen",
       {{INVENTORY_TYPE::MAIN, "", INVENTORY_TYPE::MAIN, "", -96},
        {INVENTORY_TYPE::CAMPFIRE, "object3", INVENTORY_TYPE::CAMPFIRE, "object3", -96}}},
      {"CLOSED closes", {{INVENTORY_TYPE::CAMPFIRE, "object3", INVENTORY_TYPE::CAMPFIRE, "object3", -96},
                         {INVENTORY_TYPE::CLOSED, "", INVENTORY_TYPE::CLOSED, "", 0}}},
  };
  // Each case starts from a default currentInventory, so one case's open screen never carries into
  // the next.
  for (const Case& c : cases) {
    game->currentInventory = {};
    int n = 0;
    for (const Call& call : c.calls) {
      // Preset to -40 before each call, so an expected -96 can only come from that call restarting
      // the slide, and an expected 0 from that call closing the screen.
      game->inventoryAnimation = -40;
      // A type of std::nullopt with id "main" is the key toggle: it opens the main screen from
      // closed and closes whatever screen is open.
      game->showInventory(call.type, call.id);
      EXPECT_EQ(game->currentInventory.type, call.open) << c.what << ", call " << n;
      EXPECT_EQ(game->currentInventory.id, call.openId) << c.what << ", call " << n;
      EXPECT_EQ(game->inventoryAnimation, call.animation) << c.what << ", call " << n;
      ++n;
    }
  }
}

// Opening MAIN leaves main.waitingForMouseUp false, while opening a CHEST sets it; the panel then
// ignores clicks until the flag clears, as the click test further down relies on.
TEST_F(InventoryTest, OnlyAContainerScreenWaitsForTheMouseToGoUp) {
  game->showInventory(INVENTORY_TYPE::MAIN, "");
  EXPECT_FALSE(main.waitingForMouseUp);
  game->showInventory(INVENTORY_TYPE::CHEST, "object1");
  EXPECT_TRUE(main.waitingForMouseUp);
}

TEST_F(InventoryTest, ClosingDropsTheCraftingStacksAndTheHandAtThePlayerInSurvivalOnly) {
  // Both modes run the same open, fill and close steps; only the drop count differs.
  for (const std::string mode : {"survival", "creative"}) {
    world->drops = Value::map();
    world->gameMode = mode;
    setPlayer(12.5, 250);
    // The first toggle opens the main screen; the second toggle below closes it, and that closing
    // step is what empties the crafting stacks and the hand.
    game->showInventory(std::nullopt, "main");
    // The stone stack has count 0, so only the coal, stick and dirt stacks plus the wool in the
    // hand give drops: four in all.
    game->inCrafting = {Item("coal", 3), Item("stick", 2), Item("dirt", 1), Item("stone", 0)};
    game->draggingItem.item = Item("wool", 5, Value::map({{"type", "red"}}));
    game->showInventory(std::nullopt, "main");
    EXPECT_TRUE(game->inCrafting.empty()) << mode;
    EXPECT_EQ(game->draggingItem.item.type, "air") << mode;
    EXPECT_EQ(game->draggingItem.item.count, 0) << mode;
    if (mode == "creative") {
      EXPECT_EQ(dropCount(), 0u) << "creative worlds take no drops";
      continue;
    }
    // ASSERT rather than EXPECT so the loop below never checks the wrong number of drops.
    ASSERT_EQ(dropCount(), 4u) << "a stack of 0 drops nothing";
    std::vector<std::string> types;
    // The drops map is walked in key order, and the expected list keeps the crafting order
    // followed by the hand, so the drop ids sort in the order the drops are made.
    for (const auto& [id, drop] : world->drops.asMap()) {
      // Each drop becomes "type" + "x" + count, for example "coalx3".
      types.push_back(drop.get("type").asString() + "x" + drop.get("count").toString());
      // Every drop lands exactly where setPlayer put the player, at (12.5, 250).
      EXPECT_EQ(drop.get("x").toNumber(), 12.5);
      EXPECT_EQ(drop.get("y").toNumber(), 250);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"coalx3", "stickx2", "dirtx1", "woolx5"}));
    // The first drop is the coal stack, which has no data, so its "data" entry reads as a null
    // Value.
    EXPECT_EQ(world->drops.asMap().begin()->second.get("data"), Value());
  }
}

// ---- the slot mouse rules -----------------------------------------------------------

struct Stack {
  // A plain table entry for a slot or the hand; by default it is an air stack of 0 with no data.
  Stack(std::string type = "air", std::int32_t count = 0, Value data = {})
      : type(std::move(type)), count(count), data(std::move(data)) {}
  std::string type;
  std::int32_t count;
  Value data;
};

// Map data is cloned, so each Item built from a table entry has its own map and the check that
// slot and hand never share a map stays meaningful; any other data becomes a null Value.
Item make(const Stack& s) { return Item(s.type, s.count, s.data.isMap() ? s.data.clone() : Value()); }

// The limits come from getStackSize: coal stacks to 100, and the chest cases expect a full chest
// stack at 50; for example, merging 20 coal onto 90 fills the slot to 100 and leaves 10 in the
// hand.
TEST_F(InventoryTest, SlotRulesTakePutSwapSplitAndMergeWithinTheStackSize) {
  // SHIFT_LEFT presses the left button with shift held; NONE presses no button.
  enum Button { LEFT, RIGHT, SHIFT_LEFT, NONE };
  Value red = Value::map({{"type", "red"}});
  Value redMarked = Value::map({{"type", "red"}, {"mark", 1}});
  Value wear10 = Value::map({{"damage", 10}});
  Value wear20 = Value::map({{"damage", 20}});
  struct Case {
    const char* what;
    Stack slot, hand;
    Button button;
    Stack slotAfter, handAfter;
  } cases[] = {
      {"take the stack", {"coal", 7}, {}, LEFT, {}, {"coal", 7}},
      {"put the stack", {}, {"coal", 5}, LEFT, {"coal", 5}, {}},
      {"put one with the right button", {}, {"coal", 5}, RIGHT, {"coal", 1}, {"coal", 4}},
      {"put one with shift", {}, {"coal", 5}, SHIFT_LEFT, {"coal", 1}, {"coal", 4}},
      {"put the last one", {}, {"coal", 1}, RIGHT, {"coal", 1}, {}},
      {"swap other kinds", {"coal", 7}, {"dirt", 3}, LEFT, {"dirt", 3}, {"coal", 7}},
      {"swap with the right button too", {"coal", 7}, {"dirt", 3}, RIGHT, {"dirt", 3}, {"coal", 7}},
      {"split 7: the larger half comes up", {"coal", 7}, {}, RIGHT, {"coal", 3}, {"coal", 4}},
      {"split with shift", {"coal", 8}, {}, SHIFT_LEFT, {"coal", 4}, {"coal", 4}},
      {"split 1 empties the slot", {"coal", 1}, {}, RIGHT, {}, {"coal", 1}},
      {"add one of the same kind", {"coal", 50}, {"coal", 5}, RIGHT, {"coal", 51}, {"coal", 4}},
      {"no one more onto a full stack", {"chest", 50}, {"chest", 5}, RIGHT, {"chest", 50}, {"chest", 5}},
      {"merge up to the stack size", {"coal", 90}, {"coal", 20}, LEFT, {"coal", 100}, {"coal", 10}},
      {"merge all", {"coal", 30}, {"coal", 20}, LEFT, {"coal", 50}, {}},
      {"merge onto a full stack changes nothing", {"coal", 100}, {"coal", 20}, LEFT, {"coal", 100}, {"coal", 20}},
      {"tools of other wear swap", {"pickaxe_iron", 1, wear20}, {"pickaxe_iron", 1, wear10}, LEFT,
       {"pickaxe_iron", 1, wear10}, {"pickaxe_iron", 1, wear20}},
      {"a key only the slot has: no merge", {"wool", 5, redMarked}, {"wool", 3, red}, LEFT, {"wool", 3, red},
       {"wool", 5, redMarked}},
      {"a key only the hand has: no merge", {"wool", 5, red}, {"wool", 3, redMarked}, LEFT, {"wool", 3, redMarked},
       {"wool", 5, red}},
      {"no data and an empty map are the same", {"coal", 5, Value::map()}, {"coal", 3}, LEFT, {"coal", 8}, {}},
      {"a put never passes the stack size", {}, {"coal", 130}, LEFT, {"coal", 100}, {"coal", 30}},
      {"a split never passes it either", {"coal", 250}, {}, RIGHT, {"coal", 150}, {"coal", 100}},
      {"nothing merges into a stack already over it", {"coal", 120}, {"coal", 10}, LEFT, {"coal", 120}, {"coal", 10}},
      {"a hand of air holds nothing", {}, {"air", 5}, LEFT, {}, {}},
      {"a hand at 0 holds nothing: the click takes", {"coal", 7}, {"dirt", 0}, LEFT, {}, {"coal", 7}},
      {"no click, no change", {"coal", 7}, {"dirt", 3}, NONE, {"coal", 7}, {"dirt", 3}},
  };
  // (110, 110) falls inside the active square of the slot drawn at (100, 100), so every case below
  // reaches the slot.
  pointAt(110, 110);
  for (const Case& c : cases) {
    // A one-slot list, so index 0 is always the slot under the mouse.
    std::vector<Item> list{make(c.slot)};
    game->draggingItem.item = make(c.hand);
    // The three flags are left, right and shift; SHIFT_LEFT sets both left and shift.
    press(c.button == LEFT || c.button == SHIFT_LEFT, c.button == RIGHT, c.button == SHIFT_LEFT);
    game->handleInventoryMouse(100, 100, list, 0);
    // Both sides are normalized after the click, so a stack of air or of 0 compares as the default
    // empty Stack, as the "hand of air" and "hand at 0" cases expect.
    Scene_Game::normalizeStack(game->draggingItem.item);
    Scene_Game::normalizeStack(list[0]);
    const Item& slot = list[0];
    const Item& hand = game->draggingItem.item;
    EXPECT_EQ(slot.type, c.slotAfter.type) << c.what;
    EXPECT_EQ(slot.count, c.slotAfter.count) << c.what;
    EXPECT_EQ(hand.type, c.handAfter.type) << c.what;
    EXPECT_EQ(hand.count, c.handAfter.count) << c.what;
    // Data is compared only where the expected Stack carries a map; cases written without data
    // check type and count alone.
    if (c.slotAfter.data.isMap()) {
      EXPECT_EQ(slot.data, c.slotAfter.data) << c.what;
    }
    if (c.handAfter.data.isMap()) {
      EXPECT_EQ(hand.data, c.handAfter.data) << c.what;
    }
    // same() compares identity, so this requires two distinct map objects even when their contents
    // are equal.
    if (slot.data.isMap() && hand.data.isMap()) {
      EXPECT_FALSE(slot.data.same(hand.data)) << c.what << ": no map is shared";
    }
    // No rule in the table may drive a count below 0.
    EXPECT_GE(slot.count, 0) << c.what;
    EXPECT_GE(hand.count, 0) << c.what;
  }
}

// Sampled against the slot at (100, 100): x = 100 misses, 100.5 and 132 act, 132.5 misses; y = 100
// misses, 132 acts, 133 misses.
TEST_F(InventoryTest, TheSlotsActiveSquareExcludesItsLeftAndTopEdges) {
  struct Case {
    double x, y;
    bool acts;
  } cases[] = {{100, 110, false}, {100.5, 110, true}, {132, 110, true}, {132.5, 110, false},
               {110, 100, false}, {110, 132, true},   {110, 133, false}};
  // A plain left click with an empty hand takes the whole slot, so a hand count of 7 shows the
  // click acted and 0 shows it missed.
  press(true);
  for (const Case& c : cases) {
    std::vector<Item> list{Item("coal", 7)};
    game->draggingItem.item = Item();
    pointAt(c.x, c.y);
    game->handleInventoryMouse(100, 100, list, 0);
    EXPECT_EQ(game->draggingItem.item.count, c.acts ? 7 : 0) << c.x << ", " << c.y;
  }
}

// The tooltip gives the kind's display name, "Coal" for "coal"; no button is pressed, so hovering
// moves nothing.
TEST_F(InventoryTest, HoveringAFilledSlotNamesItsKind) {
  std::vector<Item> list{Item("coal", 7), Item()};
  pointAt(110, 110);
  press(false);
  game->handleInventoryMouse(100, 100, list, 0);
  EXPECT_EQ(game->tooltip, "Coal");
  // Cleared first, so the empty-slot call has to leave the tooltip empty on its own.
  game->tooltip.clear();
  game->handleInventoryMouse(100, 100, list, 1);
  EXPECT_EQ(game->tooltip, "") << "an empty slot names nothing";
}

// Index 0 on an empty list grows it to one entry; index 3 on a list of one grows it to four, with
// air in the gap at indices 1 and 2.
TEST_F(InventoryTest, AStackPutPastTheEndOfAListIsAppended) {
  std::vector<Item> crafting;
  pointAt(110, 110);
  press(true);
  game->draggingItem.item = Item("coal", 3);
  game->handleInventoryMouse(100, 100, crafting, 0);
  ASSERT_EQ(crafting.size(), 1u);
  EXPECT_EQ(crafting[0].count, 3);
  game->draggingItem.item = Item("dirt", 2);
  game->handleInventoryMouse(100, 100, crafting, 3);
  ASSERT_EQ(crafting.size(), 4u);
  EXPECT_EQ(crafting[3].type, "dirt");
  EXPECT_EQ(crafting[1].type, "air");
  std::vector<Item> untouched;
  // With no button pressed nothing changes, so the empty list is left without a slot appended.
  press(false);
  game->handleInventoryMouse(100, 100, untouched, 0);
  EXPECT_TRUE(untouched.empty()) << "nothing is appended without a change";
}

TEST_F(InventoryTest, AChangeToAContainersListMarksItsRegionForSaving) {
  // The chest's item list starts with one serialized empty item; the same array Value is passed
  // both as the list and inside the chest.
  Value items = Value::array({Inventory::emptyItem().serialize()});
  Value chest = Value::map({{"type", "chest"}, {"x", 12}, {"y", 250}, {"items", items}});
  Region* region = world->getRegion(0);
  // Cleared first, so only a change made by handleInventoryMouse can set the flag.
  region->needsSave = false;
  pointAt(110, 110);
  press(false);
  game->draggingItem.item = Item("coal", 3);
  game->handleInventoryMouse(100, 100, items, 0, chest);
  EXPECT_FALSE(region->needsSave) << "no click, no change";
  press(true);
  game->handleInventoryMouse(100, 100, items, 0, chest);
  EXPECT_TRUE(region->needsSave);
  EXPECT_EQ(items.at(0).get("type").asString(), "coal");
  EXPECT_EQ(items.at(0).get("count").toInt(), 3);

  region->needsSave = false;
  game->draggingItem.item = Item("dirt", 1);
  // Index 2 on a one-entry array grows it to three entries, with an air item at index 1, and still
  // marks the region.
  game->handleInventoryMouse(100, 100, items, 2, chest);
  ASSERT_EQ(items.size(), 3u) << "slots past the end are empty and the list grows";
  EXPECT_EQ(items.at(1).get("type").asString(), "air");
  EXPECT_EQ(items.at(2).get("type").asString(), "dirt");
  EXPECT_TRUE(region->needsSave);

  region->needsSave = false;
  // The overload without a container value leaves needsSave unset even though the put changes the
  // list.
  std::vector<Item> inventory{Item()};
  game->draggingItem.item = Item("dirt", 1);
  game->handleInventoryMouse(100, 100, inventory, 0);
  EXPECT_FALSE(region->needsSave) << "the player's own lists are saved with the world";
}

// Coal stacks to 100, stick to 200 and the iron pickaxe to 1; an unknown kind and air both fall
// back to 100.
TEST(StackQueries, StackSizesComeFromTheKindAndDefaultTo100) {
  fixture::loadEnglish();
  EXPECT_EQ(Scene_Game::getStackSize("coal"), 100);
  EXPECT_EQ(Scene_Game::getStackSize("stick"), 200);
  EXPECT_EQ(Scene_Game::getStackSize("pickaxe_iron"), 1);
  EXPECT_EQ(Scene_Game::getStackSize("no_such_kind"), 100);
  EXPECT_EQ(Scene_Game::getStackSize("air"), 100);
  // sameItems compares type and data only: numbers compare by value (300 against 300.0), a null
  // entry equals a missing key, and maps nested inside data compare by identity, so two empty maps
  // built separately differ.
  EXPECT_TRUE(Scene_Game::sameItems(Item("coal", 1), Item("coal", 99))) << "counts are not compared";
  EXPECT_TRUE(Scene_Game::sameItems(Item("wool", 1, Value::map({{"n", 300}})), Item("wool", 1, Value::map({{"n", 300.0}}))))
      << "numbers by value";
  EXPECT_TRUE(Scene_Game::sameItems(Item("wool", 1, Value::map({{"n", Value()}})), Item("wool", 1)))
      << "a null entry reads as a missing one";
  EXPECT_FALSE(Scene_Game::sameItems(Item("coal", 1), Item("dirt", 1)));
  EXPECT_FALSE(Scene_Game::sameItems(Item("wool", 1, Value::map({{"a", Value::map()}})),
                                     Item("wool", 1, Value::map({{"a", Value::map()}}))))
      << "maps inside compare by identity";
}

// ---- drawing one slot -------------------------------------------------------------

TEST_F(InventoryTest, ASlotShowsTheIconTheCountAboveOneAndTheWearBar) {
  // The 16-pixel icon sits 8 pixels in from the slot corner at (100, 40); the count text takes the
  // slot id plus "Count", is on layer 22 and is queued.
  Item coal("coal", 2);
  game->renderInventorySlot(coal, 100, 40, "inventory4");
  auto icons = quadsShowing(*game->uiEntity, "coal");
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].box, (std::array<double, 4>{108, 48, 124, 64}));
  auto count = text("2", "inventory4Count");
  ASSERT_TRUE(count);
  EXPECT_EQ(count->layer, 22);
  EXPECT_TRUE(queued(count));

  nextFrame();
  // The text cache is emptied so the stack-of-1 draw can be checked for making no text at all.
  TextCache::entityCache.clear();
  Item one("coal", 1);
  // When an entity is passed, the quads go to that entity and none to uiEntity.
  game->renderInventorySlot(one, 100, 40, "inventory4", game->draggerEntity.get(), 25);
  EXPECT_EQ(quadsShowing(*game->draggerEntity, "coal").size(), 1u);
  EXPECT_TRUE(quadsOf(*game->uiEntity).empty());
  EXPECT_TRUE(TextCache::entityCache.empty()) << "a stack of 1 shows no count";

  Item worn("pickaxe_iron", 1, Value::map({{"damage", 100}}));
  // The wear bar starts 3 pixels in from the slot corner and is 4 pixels tall: a grey track 26
  // wide with a green part over it whose width shrinks with damage.
  game->renderInventorySlot(worn, 100, 40, "inventory5");
  auto grey = quadsShowing(*game->uiEntity, "itemBarGrey");
  auto green = quadsShowing(*game->uiEntity, "itemBarGreen");
  ASSERT_EQ(grey.size(), 1u);
  ASSERT_EQ(green.size(), 1u);
  EXPECT_EQ(grey[0].box, (std::array<double, 4>{103, 43, 129, 47}));
  EXPECT_EQ(green[0].box, (std::array<double, 4>{103, 43, 123, 47})) << "floor((1 - 100 / 500) * 26) = 20";

  Item air;
  nextFrame();
  // An air slot adds no quads at all.
  game->renderInventorySlot(air, 100, 40, "inventory6");
  EXPECT_TRUE(quadsOf(*game->uiEntity).empty());
}

TEST_F(InventoryTest, AnIconThePackLacksShowsTheMissingLookKeepsTheStackAndIsLoggedOncePerKind) {
  std::vector<Item> inventory{Item("dirt_grass", 12), Item("dirt_grass", 3), Item("sand", 1)};
  orvane::LogCapture log;
  // Two frames of three slots without nextFrame between them, so the six missing-look quads add up
  // across both passes while each kind is logged only once.
  for (int frame = 0; frame < 2; ++frame) {
    for (std::size_t i = 0; i < inventory.size(); ++i) {
      game->renderInventorySlot(inventory[i], 100, 40, "inventory" + std::to_string(i));
    }
  }
  // The draw leaves a slot with a missing icon unchanged: the dirt_grass stack keeps its type and
  // its 12.
  EXPECT_EQ(inventory[0].type, "dirt_grass");
  EXPECT_EQ(inventory[0].count, 12);
  EXPECT_EQ(inventory[2].type, "sand");
  EXPECT_EQ(quadsShowing(*game->uiEntity, "missing").size(), 6u);
  const std::string first = "Bad texture (inventory0): dirt_grass";
  ASSERT_NE(log.text().find(first), std::string::npos) << log.text();
  // Searching past the first message finds no second dirt_grass entry, though that kind was drawn
  // four times.
  EXPECT_EQ(log.text().find("dirt_grass", log.text().find(first) + first.size()), std::string::npos) << log.text();
  EXPECT_TRUE(log.contains("Bad texture (inventory2): sand"));

  // Not even the missing picture: magenta and black quarters in its place.
  Textures::blockTextureMap.erase("missing");
  // With no missing texture either, the 16-pixel icon box is split into four 8-pixel quads, from
  // (108, 48) to (116, 56) for the first and (116, 56) to (124, 64) for the last.
  nextFrame();
  game->renderInventorySlot(inventory[0], 100, 40, "inventory0");
  auto quads = quadsOf(*game->uiEntity);
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_EQ(quads[0].box, (std::array<double, 4>{108, 48, 116, 56}));
  EXPECT_EQ(quads[0].offset, (std::array<double, 4>{1, 0, 1, 1}));
  EXPECT_EQ(quads[1].offset, (std::array<double, 4>{0, 0, 0, 1}));
  EXPECT_EQ(quads[3].box, (std::array<double, 4>{116, 56, 124, 64}));
  EXPECT_EQ(quads[0].color, (std::array<double, 4>{0, 0, 0, 0}));
  EXPECT_EQ(inventory[0].count, 12);
}

TEST_F(InventoryTest, AnIconUsesTheKindsItemTextureTheTintAndTheWoolColour) {
  orvane::Matrix4 matrix;
  // Scaled by 0.5 with an unscaled translation, the 16-pixel icon lands as an 8-pixel square with
  // its corner at (40, 20).
  matrix.reset().scale2D(0.5).translate(40, 20);
  game->renderItem(Item("rock", 1), matrix, *game->objectEntity);
  auto rock = quadsShowing(*game->objectEntity, "rock_drop");
  ASSERT_EQ(rock.size(), 1u);
  EXPECT_EQ(rock[0].box, (std::array<double, 4>{40, 20, 48, 28})) << "16 pixels at half size";
  EXPECT_EQ(rock[0].color, (std::array<double, 4>{1, 1, 1, 1})) << "no tint: the pool's default";

  game->objectEntity->clearPool();
  // Going by the expected colour, the tint's top byte is alpha and the next three are red, green
  // and blue: 0x4C gives alpha 0x4C/255, 0xFF gives red 1, 0x80 gives green 128/255 and 0x00 gives
  // blue 0.
  game->renderItem(Item("coal", 1), matrix, *game->objectEntity, 0x4CFF8000u);
  auto tinted = quadsOf(*game->objectEntity);
  ASSERT_EQ(tinted.size(), 1u);
  EXPECT_EQ(tinted[0].color, (std::array<double, 4>{1, 128.0 / 255, 0, 0x4C / 255.0}));

  game->objectEntity->clearPool();
  orvane::LogCapture quiet;  // the colour names' language keys are not loaded here
  Palette::woolColors.reset();
  // The grey tint 0xFF808080 scales each channel of the cyan wool colour (0.2, 0.6, 1.0) by
  // 128/255.
  game->renderItem(Item("wool", 1, Value::map({{"type", "cyan"}})), matrix, *game->objectEntity, 0xFF808080u);
  auto cyan = quadsShowing(*game->objectEntity, "wool");
  ASSERT_EQ(cyan.size(), 1u);
  EXPECT_NEAR(cyan[0].color[0], 0.2 * 128 / 255, 1e-12);
  EXPECT_NEAR(cyan[0].color[1], 0.6 * 128 / 255, 1e-12);
  EXPECT_NEAR(cyan[0].color[2], 1.0 * 128 / 255, 1e-12);
}

TEST_F(InventoryTest, WoolOfAnUnknownColourIsLoggedOnceAndBecomesWhite) {
  orvane::Matrix4 matrix;
  Item wool("wool", 4, Value::map({{"type", "mauve"}}));
  orvane::LogCapture log;
  // An unknown colour is logged, the item's own data "type" is rewritten to "white", and the wool
  // is drawn with the plain white colour.
  game->renderItem(wool, matrix, *game->objectEntity);
  EXPECT_TRUE(log.contains("Missing wool color: mauve"));
  EXPECT_EQ(wool.data.get("type").asString(), "white");
  EXPECT_EQ(quadsOf(*game->objectEntity)[0].color, (std::array<double, 4>{1, 1, 1, 1}));
  log.clear();
  // The second draw logs nothing because the item now carries "white", which is known.
  game->renderItem(wool, matrix, *game->objectEntity);
  EXPECT_EQ(log.text(), "");
}

// ---- the inventory panel ----------------------------------------------------------

TEST_F(InventoryTest, ThePanelSlidesWithTheAnimationAndShowsFortySlots) {
  game->showInventory(std::nullopt, "main");
  // The panel's y follows inventoryAnimation: the graphic is at y = -50.5, while the slot boxes
  // sit on a whole-pixel row from -51.
  game->inventoryAnimation = -50.5;
  world->inventory[0] = Item("coal", 3);
  world->inventory[39] = Item("dirt", 1);
  pointAt(0, 0);
  press(false);
  game->renderInventory();
  expectOneAt(*game->uiEntity, "inventoryGraphic", 285, -50.5);
  auto boxes = quadsShowing(*game->uiEntity, "inventoryBox1");
  ASSERT_EQ(boxes.size(), 41u) << "the inventory's 40, then the crafting area's empty slot";
  // Slots are 32 pixels apart; slot 0 is on the bottom hotbar row at -51 + 97, while slot 39 is in
  // the tenth column of the top row, one pixel above -51.
  EXPECT_EQ(boxes[0].box[0], 290);
  EXPECT_EQ(boxes[0].box[1], -51 + 97) << "slot 0: the hotbar row at the bottom";
  EXPECT_EQ(boxes[39].box[0], 290 + 9 * 32);
  EXPECT_EQ(boxes[39].box[1], -51 - 1);
  // The coal icon in slot 0 sits 8 pixels below that slot's top edge.
  EXPECT_EQ(quadsShowing(*game->uiEntity, "coal")[0].box[1], -51 + 97 + 8);
}

TEST_F(InventoryTest, ThePanelTakesClicksOnlyWhenNotWaitingForTheMouseToGoUpAndEmptiesSpentStacks) {
  game->showInventory(INVENTORY_TYPE::MAIN, "");
  game->inventoryAnimation = 0;
  world->inventory[0] = Item("coal", 3);
  world->inventory[1] = Item("dirt", 0);
  pointAt(300, 110);  // over slot 0 at (290, 97)
  press(true);
  main.waitingForMouseUp = true;
  // While waitingForMouseUp is set, the held left button moves nothing, yet the pass still turns
  // the dirt stack at 0 into an empty item.
  game->renderInventory();
  EXPECT_EQ(world->inventory[0].count, 3);
  EXPECT_EQ(world->inventory[1].type, "air") << "a stack at 0 is an empty item";
  main.waitingForMouseUp = false;
  // Once the flag clears, the same held click takes slot 0's three coal into the hand.
  game->renderInventory();
  EXPECT_EQ(world->inventory[0].type, "air");
  EXPECT_EQ(game->draggingItem.item.count, 3);
}

TEST_F(InventoryTest, EachScreenShowsItsEmptyPanelBelowTheInventory) {
  struct Case {
    INVENTORY_TYPE type;
    const char* texture;
    double x, y;
  } cases[] = {{INVENTORY_TYPE::MAIN, "craftingBG", 322, 150},
               {INVENTORY_TYPE::CHEST, "chestBG", 285, 170},
               {INVENTORY_TYPE::CAMPFIRE, "campfireBG", 398, 170}};
  // A chest's panel shows only while its chest exists.
  world->objects.set("object1", Value::map({{"type", "chest"}, {"x", 12}, {"y", 250}, {"items", Value::array()}}));
  pointAt(0, 0);
  press(false);
  for (const Case& c : cases) {
    // A fresh frame for each case, so expectOneAt sees only that screen's quads.
    nextFrame();
    game->currentInventory = {c.type, c.type == INVENTORY_TYPE::CHEST ? "object1" : "object2"};
    game->renderInventory();
    expectOneAt(*game->uiEntity, c.texture, c.x, c.y);
  }
}

}  // namespace
