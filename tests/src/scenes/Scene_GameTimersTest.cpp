// World timers in scripted frames: the tick, a campfire's fuel, heat and
// cooking, saplings growing through the tree builder, cotton bushes, and
// timers that end themselves in the middle of the pass.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src/scenes/InteractionFixture.h"
#include "world/Region.h"

namespace {

using orvane::Value;

// A stack as {type, count}, in slot order.
struct Stack {
  // Slot item name, compared as-is with the name a deserialized item reports.
  std::string type;
  int count;
  // Defaulted equality compares type and then count, so EXPECT_EQ can compare whole slot lists;
  // operator<< prints a failing slot as "coal x2".
  friend bool operator==(const Stack&, const Stack&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Stack& s) { return out << s.type << " x" << s.count; }
};
using Slots = std::vector<Stack>;
// Three slots of air with count 0: the form an emptied slot reads back as, which every expectation
// pads its lists to.
const Slots kEmpty = {{"air", 0}, {"air", 0}, {"air", 0}};

// The six lists of a campfire record; slots not given are empty.
struct Fire {
  // Every list defaults to three empty slots, so a case's designated initializer names only the
  // lists it is about.
  Slots fuel = kEmpty, currentFuel = kEmpty, input = kEmpty, output = kEmpty;
  // A zero timer per slot: no fuel burning and no cooking progress at the start.
  std::vector<double> fuelTimers = {0, 0, 0}, itemTimers = {0, 0, 0};
};

// Fixture for driving world timers by hand; world, scene, main, random and the cell and object
// helpers come from InteractionSceneTest.
class TimersTest : public InteractionSceneTest {
 protected:
  // The slots given, then empty ones up to three.
  static Slots three(Slots slots) {
    while (slots.size() < 3) slots.push_back({"air", 0});
    // A list already three or longer is returned unchanged; it is never cut down.
    return slots;
  }
  // Serializes each stack through Item so the campfire record holds the same form a real slot
  // would.
  static Value stacks(const Slots& slots) {
    Value list = Value::array();
    for (const Stack& s : three(slots)) list.push(Item(s.type, s.count).serialize());
    return list;
  }
  // Unlike stacks, not padded: a timer list of any length is stored as given.
  static Value numbers(const std::vector<double>& values) {
    Value list = Value::array();
    for (double v : values) list.push(v);
    return list;
  }
  // Reads exactly the first three entries back into {type, count}, whatever the list holds beyond
  // them.
  static Slots slots(const Value& record, const char* list) {
    Slots found;
    for (std::size_t i = 0; i < 3; ++i) {
      Item item = Item::deserialize(record.get(list).at(i));
      found.push_back({item.type, item.count});
    }
    return found;
  }
  static std::vector<double> timers(const Value& record, const char* list) {
    std::vector<double> found;
    // A missing or non-numeric timer reads as -999, so it fails the comparison instead of passing
    // as 0.
    for (std::size_t i = 0; i < 3; ++i) found.push_back(record.get(list).at(i).toNumber(-999));
    return found;
  }

  // A campfire on the floor at column 10, and its timer.
  Value campfire(const Fire& f) {
    // The campfire's timer is keyed by this object's id, which is why fire and takeAway take
    // idOf(record); the tests read this record after each tick to see the fire's lists.
    Value record = world->addObject("campfire", 10, 200,
                                    Value::map({{"fuel", stacks(f.fuel)},
                                                {"currentFuel", stacks(f.currentFuel)},
                                                {"input", stacks(f.input)},
                                                {"output", stacks(f.output)},
                                                {"fuelTimers", numbers(f.fuelTimers)},
                                                {"itemTimers", numbers(f.itemTimers)}}));
    // A placement that fails is reported here rather than as confusing slot mismatches later on.
    EXPECT_TRUE(record.isMap());
    return record;
  }
  // Ticks of a timer: each frame finds it due.
  void fire(const std::string& id, int ticks = 1) {
    for (int i = 0; i < ticks; ++i) {
      // Each pass resets the tick, so every loop step is exactly one firing, whatever tick the
      // previous firing left behind.
      Value timer = world->timers.get(id);
      // A tick equal to its period counts as due, so the next runTimers fires it and the tick
      // falls back to 0.
      timer.set("tick", timer.get("tickTime"));
      scene->runTimers();
    }
  }
  // Object ids double as the keys of their timers.
  static std::string idOf(const Value& record) { return record.get("id").asString(); }
  // The campfire and its timer gone, as breaking it leaves the world.
  void takeAway(const Value& record) {
    // The timer goes before the entity, so the next case's campfire at the same column starts with
    // a fresh timer.
    world->removeTimer(idOf(record), 0);
    scene->removeEntity("object", idOf(record));
  }

  // A plant on dirt at (x, 200) whose next tick tries to grow it.
  std::string plant(const char* id, int x = 10, double chance = 2) {
    // Dirt goes one cell below the plant, since the tree cases show y growing upward from 200.
    world->setFG(x, 199, "dirt", false);
    // The plant must be accepted; placing it is what creates the timer looked up below.
    EXPECT_TRUE(world->setFG(x, 200, id, false));
    // The placed plant's timer is keyed by its cell, for example "10x200".
    const std::string key = std::to_string(x) + "x200";
    // The default of 2 makes the next attempt certain: the sapling cases show a chance of 2
    // falling to 0 and growing even on a roll of 0.5, while 200 falls to 198.
    world->timers.get(key).set("chance", chance);
    return key;
  }
  // Filters the scene's objects by their type field, so other objects in the world are left out.
  std::vector<Value> objectsOf(const std::string& type) {
    std::vector<Value> found;
    for (const Value& record : objects()) {
      if (record.get("type").asString() == type) found.push_back(record);
    }
    return found;
  }
};

TEST_F(TimersTest, ATimerFiresWhenItsTicksReachItsPeriodAndKeepsTheRemainder) {
  struct Case {
    double tickTime, timeDelta;
    std::vector<double> ticks;
  };
  // The expectations encode the rule: a due tick loses its period, otherwise it gains timeDelta.
  // With 0.2 and 0.15: 0.15, 0.3, then 0.3 is due and keeps 0.1, then 0.25, then 0.05.
  for (const Case& c : {Case{0.2, 0.05, {0.05, 0.1, 0.15, 0.2, 0, 0.05}}, Case{0.2, 0.15, {0.15, 0.3, 0.1, 0.25, 0.05}},
                        // A damaged record without a period fires every frame
                        // and keeps a tick that is a number.
                        Case{0, 0.05, {0, 0, 0}}}) {
    SCOPED_TRACE(::testing::Message() << c.tickTime << " every " << c.timeDelta);
    // Starts each case with only timer "t", so an earlier case's timer cannot run in the pass.
    world->timers = Value::map();
    world->addTimer("t", "anything", 10, 200, c.tickTime);
    // The frame length every runTimers call adds to a tick that is not yet due.
    main.timeDelta = c.timeDelta;
    for (double expected : c.ticks) {
      scene->runTimers();
      EXPECT_NEAR(world->timers.get("t").get("tick").toNumber(-1), expected, 1e-9);
    }
  }
}

TEST_F(TimersTest, TimersThatEndThemselvesLeaveTheOthersOfThePassTheirTick) {
  // Saplings that were mined, between timers that only count.
  for (const char* id : {"a", "c"}) {
    // Sapling timers whose cell holds no sapling, so firing them removes them in the middle of the
    // pass.
    world->addTimer(id, "sapling_pine", 10, 200, 5, Value::map({{"chance", 2}, {"blockX", 10}, {"blockY", 200}}));
  }
  world->addTimer("b", "anything", 10, 200, 5);
  world->addTimer("d", "anything", 10, 200, 5);
  // Tick 7 with period 5: all four are due, and the counting timers keep 7 - 5 = 2.
  for (const char* id : {"a", "b", "c", "d"}) world->timers.get(id).set("tick", 7);
  scene->runTimers();
  EXPECT_FALSE(world->timers.has("a"));
  EXPECT_FALSE(world->timers.has("c"));
  // The copy held by region 0 is removed too, not only the world's list.
  EXPECT_FALSE(world->getRegion(0)->timers.has("a"));
  EXPECT_EQ(world->timers.get("b").get("tick").toNumber(), 2);
  EXPECT_EQ(world->timers.get("d").get("tick").toNumber(), 2);
}

TEST_F(TimersTest, ACampfireTimerWithoutItsCampfireRemovesItselfAndEndsThePassForTheFrame) {
  world->addTimer("object7", "campfire", 10, 200, 0.2);
  world->addTimer("later", "anything", 10, 200, 5);
  world->timers.get("object7").set("tick", 0.2);
  scene->runTimers();
  EXPECT_FALSE(world->timers.has("object7"));
  // The pass stopped at the orphan timer, so "later" was not reached and never got a tick at all.
  EXPECT_FALSE(world->timers.get("later").has("tick"));
  scene->runTimers();
  // On the next frame "later" is counted again, its absent tick going from nothing to one
  // timeDelta.
  EXPECT_NEAR(world->timers.get("later").get("tick").toNumber(), main.timeDelta, 1e-12);
}

TEST_F(TimersTest, ACampfireLoadsItsFuelOneItemAtATimeAndBurnsItForHeat) {
  struct Case {
    const char* what;
    Fire fire;
    int ticks;
    Slots fuel, currentFuel;
    std::vector<double> fuelTimers;
    double heat;  // of the last tick
  };
  // The heat column comes from the coal's 2 per tick and the lava's 3; with two slots, 3 is the
  // coal's 2 plus the wood's heat. Loading sets a timer of 300, and each later tick takes 1 from
  // it.
  const Case cases[] = {
      {"a coal is loaded without heat", {.fuel = {{"coal", 1}}}, 1, {{"coal", 0}}, {{"coal", 1}}, {300, 0, 0}, 0},
      {"and burns from the next tick", {.fuel = {{"coal", 1}}}, 2, {{"coal", 0}}, {{"coal", 1}}, {299, 0, 0}, 2},
      {"a lava bucket leaves an empty bucket", {.fuel = {{"bucket_lava", 1}}}, 2, {{"bucket_empty", 1}},
       {{"bucket_lava", 1}}, {299, 0, 0}, 3},
      {"two slots add their heat", {.fuel = {{"coal", 4}, {"wood_pine", 1}}}, 2, {{"coal", 3}, {"wood_pine", 0}},
       {{"coal", 4}, {"wood_pine", 1}}, {299, 299, 0}, 3},
      {"what does not burn stays", {.fuel = {{"stone", 1}}}, 2, {{"stone", 1}}, kEmpty, {0, 0, 0}, 0},
      {"the next item follows without a cold tick",
       {.fuel = {{"coal", 2}}, .currentFuel = {{"coal", 1}}, .fuelTimers = {1, 0, 0}}, 1, {{"coal", 1}},
       {{"coal", 2}}, {300, 0, 0}, 2},
      {"the last item burns out",
       {.currentFuel = {{"coal", 1}}, .fuelTimers = {1, 0, 0}}, 1, kEmpty, {{"coal", 1}}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A cobblestone cooking alone gains the heat of each tick.
    Fire setup = c.fire;
    setup.input = {{"cobblestone", 1}};
    const Value record = campfire(setup);
    // All ticks but the last first, so the last tick's heat alone can be measured as a difference.
    fire(idOf(record), c.ticks - 1);
    const double before = record.get("itemTimers").at(0).toNumber();
    fire(idOf(record));
    EXPECT_EQ(slots(record, "fuel"), three(c.fuel));
    EXPECT_EQ(slots(record, "currentFuel"), three(c.currentFuel));
    EXPECT_EQ(timers(record, "fuelTimers"), c.fuelTimers);
    // Exact equality holds because heats are whole numbers.
    EXPECT_EQ(record.get("itemTimers").at(0).toNumber() - before, c.heat);
    // Clears this case's campfire before the next one is placed at the same spot.
    takeAway(record);
  }
}

TEST_F(TimersTest, InputsCookBySharingTheHeatAndWaitForAnOutputSlotThatTakesTheResult) {
  struct Case {
    const char* what;
    Slots input, output;
    int ticks;
    Slots inputAfter, outputAfter;
    std::vector<double> itemTimers;
  };
  // With 2 heat a tick a cobblestone needs 100: 49 ticks give 98 and 50 finish it. Two inputs
  // share the heat, 1 each, so 50 ticks leave both at 50, and a waiting input keeps counting past
  // 100, to 120 after 60 ticks.
  const Case cases[] = {
      {"one cobblestone, almost done", {{"cobblestone", 1}}, {}, 49, {{"cobblestone", 1}}, {}, {98, 0, 0}},
      {"one cobblestone, done", {{"cobblestone", 1}}, {}, 50, {}, {{"stone", 1}}, {0, 0, 0}},
      {"two inputs at half speed each", {{"cobblestone", 1}, {"cobblestone", 1}}, {}, 50,
       {{"cobblestone", 1}, {"cobblestone", 1}}, {}, {50, 50, 0}},
      {"both done, one output stack", {{"cobblestone", 1}, {"cobblestone", 1}}, {}, 100, {}, {{"stone", 2}},
       {0, 0, 0}},
      {"a stack of two, one at a time", {{"cobblestone", 2}}, {}, 50, {{"cobblestone", 1}}, {{"stone", 1}},
       {0, 0, 0}},
      {"nothing more after the last", {{"cobblestone", 2}}, {}, 150, {}, {{"stone", 2}}, {0, 0, 0}},
      {"a full stack sends it on", {{"cobblestone", 1}}, {{"stone", 100}}, 50, {}, {{"stone", 100}, {"stone", 1}},
       {0, 0, 0}},
      {"outputs of other kinds make it wait", {{"cobblestone", 1}}, {{"dirt", 5}, {"dirt", 5}, {"dirt", 5}}, 60,
       {{"cobblestone", 1}}, {{"dirt", 5}, {"dirt", 5}, {"dirt", 5}}, {120, 0, 0}},
      // The panel lets a cookable stack into an output; there it is one
      // more kind that is not the result.
      {"cookable stacks in the outputs make it wait too", {{"cobblestone", 1}},
       {{"cobblestone", 5}, {"iron_ore", 2}, {"cobblestone", 1}}, 60, {{"cobblestone", 1}},
       {{"cobblestone", 5}, {"iron_ore", 2}, {"cobblestone", 1}}, {120, 0, 0}},
      {"the result passes a cookable stack to a free output", {{"cobblestone", 1}}, {{"iron_ore", 2}}, 50, {},
       {{"iron_ore", 2}, {"stone", 1}}, {0, 0, 0}},
      {"what does not cook stays", {{"dirt", 1}}, {}, 60, {{"dirt", 1}}, {}, {0, 0, 0}},
      // A stack of count 0 is an empty slot: it shares no heat, and alone
      // it makes no progress instead of one that is not a number.
      {"a count of 0 beside a stack", {{"cobblestone", 0}, {"cobblestone", 1}}, {}, 10,
       {{"cobblestone", 0}, {"cobblestone", 1}}, {}, {0, 20, 0}},
      {"a count of 0 alone", {{"cobblestone", 0}}, {}, 10, {{"cobblestone", 0}}, {}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A coal burning all along: 2 heat a tick.
    const Value record =
        campfire({.currentFuel = {{"coal", 1}}, .input = c.input, .output = c.output, .fuelTimers = {1000, 0, 0}});
    fire(idOf(record), c.ticks);
    EXPECT_EQ(slots(record, "input"), three(c.inputAfter));
    EXPECT_EQ(slots(record, "output"), three(c.outputAfter));
    EXPECT_EQ(timers(record, "itemTimers"), c.itemTimers);
    takeAway(record);
  }

  // Without heat nothing cooks.
  const Value cold = campfire({.input = {{"cobblestone", 1}}});
  fire(idOf(cold), 10);
  EXPECT_EQ(timers(cold, "itemTimers"), (std::vector<double>{0, 0, 0}));
}

// An edited save can leave a list short of its slots or no list at all: the
// fire keeps its timer and the stack it makes all the same.
TEST_F(TimersTest, AListThatLacksItsSlotIsMadeWholeAsTheFireKeepsInIt) {
  // An empty list and a missing one both have to work.
  for (const Value& timers : {Value::array(), Value()}) {
    SCOPED_TRACE(timers.toString());
    const Value record = campfire({.fuel = {{"coal", 3}}});
    record.set("fuelTimers", timers);
    fire(idOf(record), 10);
    EXPECT_EQ(slots(record, "fuel"), three({{"coal", 2}}));
    // Trace: the first tick loads one coal at 300, and nine more ticks burn it down to 291.
    EXPECT_EQ(record.get("fuelTimers").at(0).toNumber(-1), 291);
    takeAway(record);
  }
  // An empty list, a number and a missing value all stand where the output list should be.
  for (const Value& output : {Value::array(), Value(7), Value()}) {
    SCOPED_TRACE(output.toString());
    const Value record =
        campfire({.currentFuel = {{"coal", 1}}, .input = {{"cobblestone", 2}}, .fuelTimers = {1000, 0, 0}});
    record.set("output", output);
    // 100 ticks at 2 heat a tick, one input item at a time, cook both cobblestones.
    fire(idOf(record), 100);
    EXPECT_EQ(slots(record, "output"), three({{"stone", 2}}));
    EXPECT_EQ(slots(record, "input"), kEmpty);
    takeAway(record);
  }
}

TEST_F(TimersTest, AFinishedInputIsProducedTheTickAnOutputSlotIsEmptied) {
  const Value record = campfire({.currentFuel = {{"coal", 1}},
                                 .input = {{"cobblestone", 1}},
                                 .output = {{"dirt", 5}, {"dirt", 5}, {"dirt", 5}},
                                 .fuelTimers = {1000, 0, 0}});
  // After 60 ticks the input is finished (120 progress), but every output slot holds dirt.
  fire(idOf(record), 60);
  // The middle slot is emptied by hand, as a player taking its items would leave it.
  record.get("output").asArray()[1] = Inventory::emptyItem().serialize();
  fire(idOf(record));
  // The result lands in the freed slot on that very tick, while the other dirt stays where it was.
  EXPECT_EQ(slots(record, "output"), (Slots{{"dirt", 5}, {"stone", 1}, {"dirt", 5}}));
  EXPECT_EQ(slots(record, "input"), kEmpty);
}

TEST_F(TimersTest, ASaplingGrowsIntoItsTreeWhenItsChanceComesAndBothNeighbouringRegionsAreLoaded) {
  struct Case {
    const char* sapling;
    const char* wood;
  };
  for (const Case& c : {Case{"sapling_pine", "wood_pine"}, Case{"sapling_birch", "wood_birch"},
                        Case{"sapling_orange", "wood_orange"}}) {
    SCOPED_TRACE(c.sapling);
    // Clears the trunk's column and the crown's room, so the tree is never blocked by an earlier
    // case's blocks.
    for (int x = 2; x <= 18; ++x) {
      for (int y = 200; y <= 215; ++y) world->setFG(x, y, "air", false);
    }
    // The default chance of 2 makes this first attempt grow the tree.
    const std::string id = plant(c.sapling);
    fire(id);
    EXPECT_FALSE(world->timers.has(id));
    // The shortest tree has a trunk of six blocks and its crown above.
    for (int y = 200; y <= 205; ++y) EXPECT_EQ(fg(10, y), c.wood) << y;
    int leaves = 0;
    for (int x = 6; x <= 14; ++x) {
      // Counts leaf cells in a window around the trunk; more than two shows a crown was drawn.
      for (int y = 202; y <= 213; ++y) leaves += fg(x, y).starts_with("leaves_") ? 1 : 0;
    }
    EXPECT_GT(leaves, 2);
  }
}

TEST_F(TimersTest, ASaplingWaitsForItsChanceItsRegionsAndRoomAndGoesWhenItsPlantIsGone) {
  struct Case {
    const char* what;
    int x;
    double chance;
    std::vector<double> random;
    bool mined, blocked;
    bool timerStays;
    const char* cell;
    double chanceAfter;
  };
  // A chance of 200 only falls by 2 and waits for the roll; at 2 it runs out and growth is
  // certain. Column 1045 puts the sapling beside a region that is not loaded.
  const Case cases[] = {
      {"out of luck", 10, 200, {0.5}, false, false, true, "sapling_pine", 198},
      {"in luck", 10, 200, {0.0}, false, false, false, "wood_pine", 198},
      {"certain once the chance runs out", 10, 2, {0.5}, false, false, false, "wood_pine", 0},
      {"beside a region not loaded", 1045, 2, {0.0}, false, false, true, "sapling_pine", 0},
      {"mined", 10, 2, {0.0}, true, false, false, "air", 0},
      {"a trunk refused", 10, 2, {0.0}, false, true, true, "wood_pine", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only this case's sapling timer is in the list.
    world->timers = Value::map();
    for (int y = 200; y <= 215; ++y) world->setFG(c.x, y, "air", false);
    const std::string id = plant("sapling_pine", c.x, c.chance);
    if (c.mined) world->mineFG(c.x, 200);
    if (c.blocked) {
      // The boulder takes cell (x, 203), as the failed stone placement below confirms, so the
      // trunk cannot be finished.
      world->addObject("boulder", c.x - 1, 203);
      ASSERT_FALSE(world->setFG(c.x, 203, "stone", false));
    }
    // The roll the growth attempt reads.
    random.set(c.random);
    fire(id);
    EXPECT_EQ(world->timers.has(id), c.timerStays);
    EXPECT_EQ(fg(c.x, 200), c.cell);
    if (c.timerStays) {
      EXPECT_EQ(world->timers.get(id).get("chance").toNumber(), c.chanceAfter);
    }
    // Boulders go, so the next case is not blocked by this one.
    for (const Value& boulder : objectsOf("boulder")) scene->removeEntity("object", idOf(boulder));
  }
  // A tree stopped by the boulder left wood on the cell: the timer goes at
  // its next attempt.
  fire("10x200");
  EXPECT_FALSE(world->timers.has("10x200"));
}

TEST_F(TimersTest, CottonRipensIntoABushWhereItHasRoom) {
  struct Case {
    const char* what;
    double random;
    std::vector<std::pair<int, int>> stones;
    const char* bush;
    double bushX;
  };
  // A roll of 0.1 picks the large bush, placed half a column left at 9.5, and 0.5 the small one at
  // 10. A stone beside the plant stops the large bush, and one two cells up stops the small one.
  const Case cases[] = {
      {"a large bush", 0.1, {}, "cotton_large", 9.5},
      {"a small bush", 0.5, {}, "cotton_small", 10},
      {"no large bush beside a block", 0.1, {{11, 201}}, nullptr, 0},
      {"no small bush under a block two up", 0.5, {{10, 202}}, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes every object so the bush count below sees only this case's bush.
    for (const Value& record : objects()) scene->removeEntity("object", idOf(record));
    world->timers = Value::map();
    for (int x = 9; x <= 11; ++x) {
      for (int y = 200; y <= 203; ++y) world->setFG(x, y, "air", false);
    }
    for (const auto& [x, y] : c.stones) world->setFG(x, y, "stone", false);
    const std::string id = plant("cotton");
    random.set({c.random});
    fire(id);
    const std::vector<Value> bushes = objects();
    // No room: the cotton and its timer stay for a later try.
    if (!c.bush) {
      EXPECT_TRUE(bushes.empty());
      EXPECT_EQ(fg(10, 200), "cotton");
      EXPECT_TRUE(world->timers.has(id));
      continue;
    }
    ASSERT_EQ(bushes.size(), 1u);
    EXPECT_EQ(bushes[0].get("type").asString(), c.bush);
    EXPECT_EQ(bushes[0].get("x").toNumber(), c.bushX);
    EXPECT_EQ(bushes[0].get("y").toNumber(), 200);
    EXPECT_EQ(fg(10, 200), "air");
    // The plant turns into the bush without dropping any cotton item.
    EXPECT_EQ(dropped("cotton"), 0);
    EXPECT_FALSE(world->timers.has(id));
  }
}

}  // namespace
