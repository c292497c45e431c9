/*
 * These tests drive the player's physics step through PlayerTestBase. Each case places the player,
 * sets fields on the player value, holds or releases keys, runs step a number of times and reads
 * fields back with num. The cases of one test share a world and a player, so each case first
 * resets what it depends on, such as columns, floor, health or timeouts. The sleep and camera
 * cases also read static members of MobPhysicsChar, which keep their values from one case to the
 * next unless a case sets them. Speeds are in pixels per step, at 16 pixels to a block, and 120
 * steps count as a second.
 */
#include "mobs/MobPhysicsChar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/mobs/PlayerFixture.h"

using mobs::MobPhysicsChar;
using orvane::Value;

namespace {

// Feet a sixteenth deep in the stone floor: where a walking player rests.
constexpr double kRest = 199.9375;

// Helpers over the base fixture's place, step, hold and fill, for set-ups that several tests
// repeat.
class MobPhysicsCharTest : public PlayerTestBase {
 protected:
  // Health that no test's damage exhausts, and no healing in between.
  void toughen() {
    player.set("health", 1000);
    player.set("maxHealth", 1000);
    player.set("healTimeout", 1000000);
  }
  // Empties the columns around the player above the floor.
  void clearAround() {
    // In this file fill takes two columns and then a row, so this clears columns 25 to 36 on each
    // of rows 200 to 220 and leaves floor row 199 alone.
    for (int y = 200; y <= 220; ++y) fill(25, 36, y, "air");
  }
  Value bedAt(int x, int y, int direction) {
    // The result is a map when the bed was placed, which the waking test asserts. The direction
    // goes into the object's data, and the sleeper's facing follows it.
    return world->addObject("bed", x, y, Value::map({{"direction", direction}}));
  }
  void lieDown(int x, int y) {
    place(x, y);
    player.set("state", "sleeping");
  }
  void nextFrame() {
    // main.tick moves on before each step, so the per-frame sleep state can be checked against the
    // current frame through lastSleepFrame.
    ++main.tick;
    step();
  }
  struct Checkpoint {
    int step;
    double health;
  };
  // Steps on from `done` steps, checking the health at each checkpoint.
  void expectHealth(int done, const std::vector<Checkpoint>& checkpoints, const std::string& what) {
    for (const Checkpoint& c : checkpoints) {
      // step takes a count of further steps, so each checkpoint steps only the gap since the last
      // one. For example, starting from done = 1800 with checkpoints 1801 and 1860, it runs 1 step
      // and then 59.
      step(c.step - done);
      done = c.step;
      EXPECT_EQ(num("health"), c.health) << what << " after step " << c.step;
    }
  }
};

}  // namespace

TEST_F(MobPhysicsCharTest, HeldKeysEaseTheSpeedToASettledValue) {
  struct Case {
    const char* what;
    const char* mode;
    const char* floor;
    int key;
    double firstStep, settled, blocksPerSecond;
  } cases[] = {
      {"walking left", "walking", "stone", kA, -0.36, -0.9, -6.75},
      {"walking right", "walking", "stone", kD, 0.36, 0.9, 6.75},
      {"walking on slippery moss", "walking", "cobblestone_moss", kA, -0.396, -0.396 / 0.34, -0.396 / 0.34 * 7.5},
      {"flying", "flying", "stone", kA, -0.9, -1.8, -13.5},
      {"noclip", "noclip", "stone", kD, 0.9, 1.8, 13.5},
  };
  for (const Case& c : cases) {
    fill(0, 59, 199, c.floor);
    place(30.5, kRest, c.mode);
    hold(c.key);
    step();
    EXPECT_NEAR(num("xSpeed"), c.firstStep, 1e-12) << c.what;
    step(59);
    EXPECT_NEAR(num("xSpeed"), c.settled, 1e-9) << c.what;
    const double x0 = num("x");
    // 120 steps at 0.9 pixels is 108 pixels, which is 6.75 blocks; this is where the factor 7.5 =
    // 120 / 16 in the moss case comes from.
    step(120);
    EXPECT_NEAR(num("x") - x0, c.blocksPerSecond, 1e-6) << c.what;
    EXPECT_NEAR(num("y"), kRest, 1e-12) << c.what << ": stays on the floor";
    EXPECT_EQ(num("textureDirection"), c.key == kA ? -1 : 1) << c.what;
    release(c.key);
  }
}

TEST_F(MobPhysicsCharTest, JumpingLeavesFlatGroundButNotWithABlockInTheBody) {
  struct Case {
    const char* what;
    std::optional<int> blockRow;
    double ySpeed;
  } cases[] = {
      {"flat ground", std::nullopt, 2.8 * 0.98},
      {"a block at the feet row of the body", 200, 0},
      {"a block at the head row of the body", 201, 0},
  };
  for (const Case& c : cases) {
    clearAround();
    // Rows 200 and 201 are the feet and head rows of a player resting at kRest. Stone in either
    // one leaves ySpeed at 0 after W, while on open ground the jump speed 2.8 comes through the
    // step's 0.98 factor.
    if (c.blockRow) world->setFG(30, *c.blockRow, "stone", false);
    place(30.5, kRest);
    hold(kW);
    step();
    release(kW);
    EXPECT_NEAR(num("ySpeed"), c.ySpeed, 1e-12) << c.what;
  }

  clearAround();
  place(30.5, kRest);
  hold(kW);
  double peak = kRest;
  for (int i = 0; i < 60; ++i) {
    step();
    peak = std::max(peak, num("y"));
  }
  // W is held for all 60 steps and only the highest y is kept. The peak is about 2.338 blocks
  // above rest, more than a two-block ledge.
  EXPECT_NEAR(peak - kRest, 2.338, 0.001) << "clears a two-block ledge";
}

// From 199.5 the first step lifts the feet 5/16 to 199.8125. The second step stops at kRest rather
// than going on to 200.125. Stone at row 201 over the head stops any lift, and ySpeed stays 0
// throughout.
TEST_F(MobPhysicsCharTest, StepUpLiftsTheFeetFiveSixteenthsAStepWhileTheHeadHasRoom) {
  struct Case {
    const char* what;
    double y;
    bool headBlocked;
    double afterOne, afterTwo;
  } cases[] = {
      {"half a block deep", 199.5, false, 199.8125, kRest},
      {"resting a sixteenth deep", kRest, false, kRest, kRest},
      {"a block over the head", 199.5, true, 199.5, 199.5},
  };
  for (const Case& c : cases) {
    clearAround();
    if (c.headBlocked) world->setFG(30, 201, "stone", false);
    place(30.5, c.y);
    step();
    EXPECT_EQ(num("y"), c.afterOne) << c.what;
    EXPECT_EQ(num("ySpeed"), 0) << c.what;
    step();
    EXPECT_EQ(num("y"), c.afterTwo) << c.what;
  }
}

// -3.43 is the speed a fall settles at: v = (v - 0.07) * 0.98 gives -0.07 * 0.98 / 0.02. That is
// why the long fall from 450 does the same 144 damage. Below the safe speed there is no damage at
// all, then 1 at -2.5 and 34 at -3. Flying lands with none.
TEST_F(MobPhysicsCharTest, LandingHurtsBeyondASafeSpeed) {
  struct Case {
    const char* what;
    const char* mode;
    double y, ySpeed;
    double damage;
  } cases[] = {
      {"at -2.3", "walking", 199.95, -2.3, 0},
      {"at -2.5", "walking", 199.95, -2.5, 1},
      {"at -3", "walking", 199.95, -3, 34},
      {"at the settled -3.43", "walking", 199.95, -3.43, 144},
      {"after a long fall", "walking", 450, 0, 144},
      {"flying", "flying", 199.95, -3.43, 0},
  };
  for (const Case& c : cases) {
    place(30.5, c.y, c.mode);
    toughen();
    player.set("ySpeed", c.ySpeed);
    player.set("wasFalling", true);
    // The loop steps until wasFalling clears, at most 3000 times, which gives the fall from 450
    // room to land.
    for (int i = 0; i < 3000 && player.get("wasFalling").toBool(); ++i) step();
    EXPECT_FALSE(player.get("wasFalling").toBool()) << c.what;
    EXPECT_EQ(1000 - num("health"), c.damage) << c.what;
    EXPECT_EQ(num("ySpeed"), 0) << c.what;
  }
  EXPECT_TRUE(player.get("wasFallingFromHeight").toBool());
}

TEST_F(MobPhysicsCharTest, DustRisesOnlyFromASolidBlockUnderTheFeet) {
  world->setFG(62, 199, "ladder_wood", false);
  world->setFG(40, 199, "dirt", false);
  struct Case {
    const char* what;
    double x;
    std::optional<std::string> dust;
  } cases[] = {
      {"stone", 30.5, "stone"},
      {"dirt", 40.5, "dirt"},
      {"over the edge, on the neighbour's corner", 60.1, std::nullopt},
      {"a ladder", 62.5, std::nullopt},
  };
  for (const Case& c : cases) {
    // Only the block under x counts. At 60.1 the body reaches over a floor block's corner but gets
    // no dust, and a ladder under the feet gives none either.
    std::optional<BlockId> dust = MobPhysicsChar::landingDust(*world, c.x, 199.95);
    EXPECT_EQ(dust ? std::optional<std::string>(dust->name()) : std::nullopt, c.dust) << c.what;
  }
}

TEST_F(MobPhysicsCharTest, BreathRunsOutUnderLiquidThenDrownsAndRefills) {
  for (int y = 200; y <= 203; ++y) world->setFG(30, y, "water", false);
  place(30.5, kRest);
  toughen();
  player.set("health", 100);
  player.set("maxHealth", 100);
  // Water fills rows 200 to 203 of the player's column. After toughen, health and maxHealth are
  // set back to 100, while healTimeout stays high so no healing hides the losses.
  step(1800);
  EXPECT_GT(num("air"), 0) << "breath lasts 1800 steps";
  EXPECT_EQ(num("health"), 100);

  // Drowning takes 2 health at step 1801 and again every 60 steps after, at 1861 and 1921.
  expectHealth(1800, {{1801, 98}, {1860, 98}, {1861, 96}, {1920, 96}, {1921, 94}}, "drowning");
  EXPECT_EQ(num("air"), 0);

  for (int y = 200; y <= 203; ++y) world->setFG(30, y, "air", false);
  // With the water gone, air climbs towards 100 and is still below it after 300 steps; it reaches
  // exactly 100 on step 301, and health stays where drowning left it.
  step(300);
  EXPECT_GT(num("air"), 99.99);
  EXPECT_LT(num("air"), 100);
  step();
  EXPECT_EQ(num("air"), 100) << "refilled in 301 steps";
  EXPECT_EQ(num("health"), 94);
}

TEST_F(MobPhysicsCharTest, HurtingBlocksInTheBodyStrikeEverySixtyOneSteps) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, const char*>> blocks;  // row, id in the player's column
    double x;
    double hurt;
  } cases[] = {
      {"spikes under the feet, standing on the next block's corner", {{199, "spikes"}}, 30.9, 10},
      {"spikes at the feet", {{200, "spikes"}}, 30.5, 10},
      {"a cactus at the head", {{201, "cactus"}}, 30.5, 5},
      {"lava", {{200, "lava"}}, 30.5, 20},
      {"the strongest counts", {{200, "spikes"}, {201, "lava"}}, 30.5, 20},
      {"nothing", {}, 30.5, 0},
  };
  for (const Case& c : cases) {
    clearAround();
    fill(0, 59, 199);
    for (const auto& [row, id] : c.blocks) world->setFG(30, row, id, false);
    place(c.x, kRest);
    toughen();
    // damageTimeout is removed so the first step hurts at once. The next hurt comes 61 steps
    // later, at step 62. With spikes (10) and lava (20) both in the body, only the larger, 20, is
    // taken. The floor is refilled each case because the first case puts spikes into row 199.
    player.remove("damageTimeout");
    step();
    EXPECT_EQ(1000 - num("health"), c.hurt) << c.what;
    step(60);
    EXPECT_EQ(1000 - num("health"), c.hurt) << c.what;
    step();
    EXPECT_EQ(1000 - num("health"), 2 * c.hurt) << c.what << ": again at step 62";
  }
}

TEST_F(MobPhysicsCharTest, ClimbBlocksRiseWithWAndDampTheFall) {
  // Each kind climbs at its speed and damps by its factor in proportion to
  // how much of the body is in it; swimming is climbing water.
  struct Kind {
    const char* id;
    double speed, dampening;
  } kinds[] = {{"ladder_wood", 0.15, 0.9}, {"water", 0.3, 0.8}};
  for (const Kind& k : kinds) {
    for (int y = 200; y <= 215; ++y) world->setFG(30, y, k.id, false);
    const double s = k.speed, d = k.dampening;
    struct Case {
      const char* what;
      double y, ySpeed;
      bool w;
      double after;
    } cases[] = {
        {"inside, w", 205, 0, true, (-0.07 + s * 0.9) * 0.98 * (d * 0.9 + 0.1)},
        {"inside, no w", 205, 0, false, -0.07 * 0.98 * (d * 0.9 + 0.1)},
        {"inside, rising, w", 205, 1, true, (1 - 0.07 + s * (1.1 - 0.09)) * 0.98 * (d * 0.9 + 0.1)},
        {"feet at the top block's middle, w", 215.5, 0, true, (-0.07 + s * 0.2) * 0.98 * (d * 0.2 + 0.8)},
    };
    // The cases fit ySpeed' = (ySpeed - 0.07 + climb) * 0.98 * (d * p + 1 - p), where p is the
    // share of the body in the kind: 0.9 fully inside and 0.2 with the feet at the top block's
    // middle. From rest with W, climb is s * p, so the ladder gives (-0.07 + 0.135) * 0.98 * 0.91
    // = 0.057967.
    for (const Case& c : cases) {
      place(30.5, c.y);
      player.set("ySpeed", c.ySpeed);
      if (c.w) hold(kW);
      step();
      release(kW);
      EXPECT_NEAR(num("ySpeed"), c.after, 1e-12) << k.id << ": " << c.what;
    }
  }

  // W is held on the ladder for 240 steps, two seconds. A fall from 212 is then run for 120 steps,
  // one second, to show the damping.
  for (int y = 200; y <= 215; ++y) world->setFG(30, y, "ladder_wood", false);
  place(30.5, 205);
  hold(kW);
  step(240);
  release(kW);
  EXPECT_GT(num("y"), 208) << "climbs with w held";
  place(30.5, 212);
  step(120);
  EXPECT_GT(num("y"), 206) << "a damped fall: under six blocks in a second";
}

// A lake: swum up to its surface, sunk through slowly, walked along the
// bottom at 0.8 of the pace on land.
TEST_F(MobPhysicsCharTest, WaterIsSwumUpWithWAndSlowsSinkingAndWalking) {
  clearAround();
  for (int y = 200; y <= 215; ++y) fill(25, 36, y, "water");
  place(30.5, 205);
  hold(kW);
  step(240);
  release(kW);
  EXPECT_GT(num("y"), 214.5) << "swims up to the surface with w held";
  EXPECT_LT(num("y"), 216.5) << "and no higher than its head above the water";

  place(30.5, 212);
  step(120);
  // In water p is 0.9 and d is 0.8, so each step keeps 0.98 * 0.82 = 0.8036 of the speed. The
  // sinking speed then settles at -0.07 * 0.8036 / 0.1964, about -0.286 pixels a step or 2.15
  // blocks a second.
  const double damped = 0.98 * (0.8 * 0.9 + 0.1);
  EXPECT_NEAR(num("ySpeed"), -0.07 * damped / (1 - damped), 1e-6) << "sinks at a settled, slow speed";
  EXPECT_GT(num("y"), 209) << "under three blocks in a second";

  place(30.5, kRest);
  hold(kD);
  step(60);
  release(kD);
  // Water multiplies the walking factor by 0.8, so f = 0.48 and the speed settles at 0.6 * 0.48 /
  // 0.52, about 0.554 pixels a step.
  EXPECT_NEAR(num("xSpeed"), 0.6 * 0.6 * 0.8 / (1 - 0.6 * 0.8), 1e-6) << "walks on the bottom at 4.15 blocks a second";
  EXPECT_NEAR(num("y"), kRest, 1e-12) << "stays on the bottom";
}

TEST_F(MobPhysicsCharTest, FlyingIgnoresGravityAndNoclipIgnoresBlocks) {
  enum Layout { OPEN, WALL_LEFT, BURIED };
  struct Case {
    const char* what;
    const char* mode;
    Layout layout;
    double y;
    std::optional<int> key;
    int dxSign, dySign;
  } cases[] = {
      {"walking into a wall", "walking", WALL_LEFT, kRest, kA, 0, 0},
      {"walking away from a wall", "walking", WALL_LEFT, kRest, kD, 1, 0},
      {"flying into a wall", "flying", WALL_LEFT, kRest, kA, 0, 0},
      {"noclip through a wall", "noclip", WALL_LEFT, kRest, kA, -1, 0},
      {"walking in the air falls", "walking", OPEN, 205, std::nullopt, 0, -1},
      {"flying hovers", "flying", OPEN, 205, std::nullopt, 0, 0},
      {"flying up", "flying", OPEN, kRest, kW, 0, 1},
      {"flying down", "flying", OPEN, 205, kS, 0, -1},
      {"flying, buried, cannot rise", "flying", BURIED, kRest, kW, 0, 0},
      {"noclip rises through stone", "noclip", BURIED, kRest, kW, 0, 1},
      {"noclip sinks through the floor", "noclip", OPEN, kRest, kS, 0, -1},
  };
  for (const Case& c : cases) {
    clearAround();
    if (c.layout == WALL_LEFT) {
      world->setFG(29, 200, "stone", false);
      world->setFG(29, 201, "stone", false);
    }
    if (c.layout == BURIED) {
      for (int y = 200; y <= 203; ++y) world->setFG(30, y, "stone", false);
    }
    place(30.5, c.y, c.mode);
    if (c.key) hold(*c.key);
    step(10);
    if (c.key) release(*c.key);
    // A move under 1e-9 counts as none, so blocked, hovering and buried cases all give a sign of
    // 0.
    auto sign = [](double d) { return std::abs(d) < 1e-9 ? 0 : d > 0 ? 1 : -1; };
    EXPECT_EQ(sign(num("x") - 30.5), c.dxSign) << c.what;
    EXPECT_EQ(sign(num("y") - c.y), c.dySign) << c.what;
  }
}

TEST_F(MobPhysicsCharTest, CreativePlayersTakeNoDamageButStillHeal) {
  world->gameMode = "creative";
  struct Case {
    const char* what;
    std::function<void()> setUp;
    int steps;
  } cases[] = {
      {"landing at -3.43",
       [&] {
         player.set("y", 199.95);
         player.set("ySpeed", -3.43);
         player.set("wasFalling", true);
       },
       1},
      {"spikes", [&] { world->setFG(30, 200, "spikes", false); }, 1},
      {"drowning",
       [&] {
         world->setFG(30, 201, "water", false);
         player.set("air", 0);
       },
       1},
      {"the void", [&] { place(30.5, -10, "noclip"); }, 5},
  };
  for (const Case& c : cases) {
    clearAround();
    place(30.5, kRest);
    player.set("health", 100);
    player.set("maxHealth", 100);
    player.set("healTimeout", 1000000);
    player.remove("damageTimeout");
    // Each set-up runs after the common reset, so only one source of harm is present at a time;
    // the void case moves the player to y -10 in noclip and runs 5 steps.
    c.setUp();
    step(c.steps);
    EXPECT_EQ(num("health"), 100) << c.what;
  }
  clearAround();
  place(30.5, kRest);
  player.set("health", 50);
  // With healTimeout at 0 the first step heals one point, so creative mode stops damage but not
  // healing.
  player.set("healTimeout", 0);
  step();
  EXPECT_EQ(num("health"), 51);
}

TEST_F(MobPhysicsCharTest, HealingGivesAPointEveryHundredAndTwentyOneSteps) {
  bedAt(30, 200, 1);
  for (const char* state : {"default", "sleeping"}) {
    place(30, 200);
    player.set("state", state);
    player.set("health", 50);
    // With healTimeout removed the first step heals at once. The next points come at steps 122 and
    // 243, 121 apart, and sleeping heals at the same pace as standing.
    player.remove("healTimeout");
    expectHealth(0, {{1, 51}, {121, 51}, {122, 52}, {242, 52}, {243, 53}}, state);
    EXPECT_EQ(player.get("state").asString(), state);
  }
}

TEST_F(MobPhysicsCharTest, SleepingFadesAndSkipsTheNightWhenTheBedSeesSky) {
  bedAt(30, 200, -1);
  // skyCamera (3, 6) sets how far the sleeping camera target moves. At full fade it sits 3 and 6
  // blocks off (-34, -206), against (-31, -200) at no fade.
  MobPhysicsChar::skyCamera.set(3, 6);
  struct Case {
    const char* what;
    bool night, canSleep;
    double startSpeed;
    int steps;
    double speed;
    int skips;
    double camXTmp, camYTmp;
  } cases[] = {
      {"half way into the night", true, true, 0, 250, 0.5, 49, -32.5, -203},
      {"a whole night's fade-in takes 500 steps", true, true, 0, 500, 1, 99, -34, -206},
      {"waking fade-out takes 250 steps", false, true, 1, 250, 0, 4, -31, -200},
      {"a bed without sky skips no night", true, false, 0.5, 200, 0, 4, -31, -200},
      {"by day the clock still hurries", false, true, 0.5, 50, 0.3, 7, -31.4375, -200.9375},
  };
  for (const Case& c : cases) {
    world->weatherAndTime.timeOfDay = c.night ? 75 : 10;
    MobPhysicsChar::canSleep = c.canSleep;
    MobPhysicsChar::sleepProgressionSpeed = c.startSpeed;
    lieDown(30, 200);
    for (int i = 0; i < c.steps; ++i) nextFrame();
    EXPECT_EQ(player.get("state").asString(), "sleeping") << c.what;
    // The fade moves by 1/500 a frame going in and 1/250 coming out: 0 to 0.5 takes 250 frames,
    // and by day 0.5 falls to 0.3 in 50. A bed without sky fades out like waking and stops at 0.
    EXPECT_NEAR(MobPhysicsChar::sleepProgressionSpeed, c.speed, 1e-9) << c.what;
    // With a sleepable night the skips follow the fade: 49 at 0.5 and 99 at 1. When the argument
    // is false, a fade of 0 gives 4 and 0.3 gives 7.
    EXPECT_EQ(MobPhysicsChar::timeSkipsPerFrame(c.night && c.canSleep), c.skips) << c.what;
    EXPECT_EQ(MobPhysicsChar::lastSleepFrame.value_or(0), main.tick) << c.what;
    // For the night cases the target is (-31, -200) less the fade times skyCamera: -31 - 3 * 0.5 =
    // -32.5 and -200 - 6 * 0.5 = -203.
    EXPECT_EQ(MobPhysicsChar::camXTmp, c.camXTmp) << c.what;
    EXPECT_EQ(MobPhysicsChar::camYTmp, c.camYTmp) << c.what;
  }
  EXPECT_EQ(num("textureSet"), 4);
  EXPECT_EQ(num("textureDirection"), -1) << "faces the way the bed does";
}

TEST_F(MobPhysicsCharTest, WakingStandsOnTheBedOrBesideIt) {
  struct Case {
    const char* what;
    bool bed, w;
    int direction;
    std::vector<std::pair<int, int>> stones;
    double x;
  } cases[] = {
      {"room above the bed", true, true, 1, {}, 31},
      {"no room above, facing right: up on the left", true, true, 1, {{31, 201}}, 29.5},
      {"no room above, facing left: up on the right", true, true, -1, {{31, 201}}, 32.5},
      {"the first side blocked: the other", true, true, 1, {{31, 201}, {29, 200}}, 32.5},
      {"both sides blocked: stays on the bed", true, true, 1, {{31, 201}, {29, 200}, {32, 200}}, 31},
      {"the bed is gone", false, false, 1, {}, 31},
  };
  // W wakes the sleeper. With stone at (31, 201) over the bed, the player goes beside it: first on
  // the side opposite the bed's facing (29.5 for 1, 32.5 for -1), then on the other side, then
  // back on the bed at 31. A missing bed wakes the player with no key held.
  for (const Case& c : cases) {
    clearAround();
    // Objects are emptied so each case places its own bed with its own direction.
    world->objects = Value::map();
    for (const auto& [x, y] : c.stones) world->setFG(x, y, "stone", false);
    if (c.bed) {
      ASSERT_TRUE(bedAt(30, 200, c.direction).isMap()) << c.what;
    }
    lieDown(30, 200);
    if (c.w) hold(kW);
    step();
    if (c.w) release(kW);
    EXPECT_EQ(player.get("state").asString(), "default") << c.what;
    EXPECT_EQ(num("x"), c.x) << c.what;
    EXPECT_EQ(num("y"), 200) << c.what;
  }
}

TEST_F(MobPhysicsCharTest, DeathDropsTheInventoryAndRespawns) {
  world->spawnSpot.set(-80, 230);
  struct Case {
    const char* what;
    std::optional<double> spawnX, spawnY;
    double x, y;
  } cases[] = {
      {"at the personal spawn point", 100, 220, 101, 220.5},
      {"half a spawn point: the world's", 100, std::nullopt, -79, 230.5},
      {"at the world's spawn", std::nullopt, std::nullopt, -79, 230.5},
  };
  for (const Case& c : cases) {
    world->drops = Value::map();
    world->inventory[0] = Item("dirt", 5);
    world->inventory[3] = Item("stone", 2);
    place(30.5, kRest);
    player.remove("spawnX");
    player.remove("spawnY");
    if (c.spawnX) player.set("spawnX", *c.spawnX);
    if (c.spawnY) player.set("spawnY", *c.spawnY);
    player.set("health", 0);
    scene->camX = 0;
    scene->camY = 0;
    step();
    // The player respawns one block right and half a block up from the spawn point used: (100,
    // 220) gives (101, 220.5). A spawnX without a spawnY falls back to the world's spot.
    EXPECT_EQ(num("x"), c.x) << c.what;
    EXPECT_EQ(num("y"), c.y) << c.what;
    EXPECT_EQ(num("health"), num("maxHealth")) << c.what;
    // The camera is set straight to the new place, rounded down to a sixteenth: -101 * 16 is
    // whole, so camX is exactly -101.
    EXPECT_EQ(scene->camX, std::floor(-c.x * 16) / 16) << c.what << ": the camera jumps";
    EXPECT_EQ(scene->camY, std::floor(-c.y * 16) / 16) << c.what;
    for (const Item& item : world->inventory) EXPECT_EQ(item.type, "air") << c.what;
    std::vector<std::string> dropped;
    // Every stack leaves the inventory as a drop at the death spot, keeping its type and count.
    for (const auto& [id, drop] : world->drops.asMap()) {
      dropped.push_back(drop.get("type").asString() + "x" + drop.get("count").toString());
      EXPECT_EQ(drop.get("x").toNumber(), 30.5) << c.what << ": at the death spot";
      EXPECT_EQ(drop.get("y").toNumber(), kRest) << c.what;
    }
    EXPECT_EQ(dropped, (std::vector<std::string>{"dirtx5", "stonex2"})) << c.what;
  }
}

TEST_F(MobPhysicsCharTest, ADeathInMidFallIsNotCarriedIntoTheNextLife) {
  world->spawnSpot.set(29.5, 199.5);
  place(30.5, 260);
  player.set("healTimeout", 1000000);
  player.set("ySpeed", -3);
  player.set("wasFalling", true);
  player.set("health", 0);
  step();
  ASSERT_EQ(num("x"), 30.5);
  // The world spot (29.5, 199.5) gives (30.5, 200), just above the floor. The -3 fall speed of the
  // dead player must not come into the landing there.
  ASSERT_EQ(num("y"), 200);
  step(30);
  EXPECT_EQ(num("health"), 100) << "no fall damage from the previous life";
  EXPECT_FALSE(player.get("wasFalling").toBool()) << "landed";
}

TEST_F(MobPhysicsCharTest, TheCameraTargetLeansTowardThePointer) {
  struct Case {
    const char* what;
    double mouseX, mouseY, zoom;
    double camXTmp, camYTmp;
  } cases[] = {
      {"pointer at the centre: 30 pixels above the feet", 450, 180, 1, -10.5, -201.875},
      {"a quarter of the way", 850, 180, 1, -16.75, -201.875},
      {"clamped to a quarter of the screen", 1900, 0, 1, -24.5625, -204.6875},
      {"zoomed in", 850, 360, 2, -13.625, -200.46875},
      {"zoomed in and clamped", -1000, 1000, 2, -3.46875, -199.0625},
  };
  // The cases fit a target of -x and -(y + 30 / 16), plus a quarter of the pointer's offset from
  // (450, 180). The offset is clamped to 225 pixels across and 90 up or down, then divided by the
  // zoom. For example, (850 - 450) / 4 = 100 pixels, 6.25 blocks, gives -16.75; zoomed in it is 50
  // pixels, giving -13.625.
  for (const Case& c : cases) {
    place(10.5, 200, "noclip");
    main.mouse.set(c.mouseX, c.mouseY);
    scene->screenZoom = c.zoom;
    step();
    EXPECT_EQ(MobPhysicsChar::camXTmp, c.camXTmp) << c.what;
    EXPECT_EQ(MobPhysicsChar::camYTmp, c.camYTmp) << c.what;
  }
}

TEST_F(MobPhysicsCharTest, TheCameraEasesInWholePixelsAndJumpsWhenFarBehind) {
  // The target below is (-10.5, -201.875).
  struct Case {
    const char* what;
    double camX, camY;
    double easedX, easedY;
  } cases[] = {
      {"a tenth and a half of the way", -9.5, -202.875, -9.625, -202.375},
      {"one pixel when a share is less", -10.0, -201.975, -10.0625, -201.9375},
      {"under a pixel: the floor", -10.47, -201.86, -10.5, -201.875},
      {"far behind: jumps", 29.5, -300, -10.5, -201.875},
      {"just within reach: eases", 22.5, -201.875, 19.1875, -201.875},
  };
  // In x the camera moves a whole number of pixels towards the target: 16 pixels off moves 2, 8
  // off moves 1 and 528 off moves 53. Under a pixel it lands on the target, and the far case jumps
  // straight there.
  for (const Case& c : cases) {
    place(10.5, 200, "noclip");
    scene->camX = c.camX;
    scene->camY = c.camY;
    step();
    EXPECT_EQ(scene->camX, c.easedX) << c.what;
    EXPECT_EQ(scene->camY, c.easedY) << c.what;
  }
}
