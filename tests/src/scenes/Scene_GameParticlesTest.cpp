/*
 * Tests the game scene's particles: how addParticles makes them, how particlePhysics moves, ages
 * and kills one, and how renderParticles steps and draws them each frame. A particle is a map
 * Value in game->particles. Tests keep the Value they inserted and read its fields after a step.
 * The random source is pinned so that speeds, lives and keys come out exact. addParticles thins
 * requests by GlobalSave::particleQuality using the running particleCountTick. renderParticles
 * steps each particle main.performCount times unless the game is paused or loading, then draws one
 * 2-by-2 quad per particle into objectEntity, tinted by its cell's light.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/GlobalSave.h"
#include "app/Textures.h"
#include "orvane/Log.h"
#include "scenes/LitQuads.h"
#include "src/scenes/WorldPassFixture.h"

namespace {

using orvane::Value;

class ParticlesTest : public GameSceneTestBase {
 protected:
  // A particle in the open air above the floor, near the view's centre.
  static constexpr double kAirY = 205.5;

  // Puts a particle straight into the scene's map.
  Value put(const std::string& key, const std::string& type, double x, double y, double life = 100, double xSpeed = 0,
            double ySpeed = 0) {
    // r1 and r2 pick the texel column and row that the speck is drawn from, and life counts the
    // steps left.
    Value p = Value::map({{"type", type},
                          {"x", x},
                          {"y", y},
                          {"texture", "stone"},
                          {"xSpeed", xSpeed},
                          {"ySpeed", ySpeed},
                          {"life", life},
                          {"r1", 0.5},
                          {"r2", 0.5}});
    // Tests keep the returned Value and read it after steps, even after the particle has been
    // removed, relying on it being the map's record.
    game->particles.set(key, p);
    return p;
  }
  std::vector<Value> all() const {
    std::vector<Value> result;
    for (const auto& [key, p] : game->particles.asMap()) result.push_back(p);
    return result;
  }
  // Sorted, so results do not depend on key order.
  std::vector<double> lives() const {
    std::vector<double> result;
    for (const Value& p : all()) result.push_back(p.get("life").toNumber());
    std::sort(result.begin(), result.end());
    return result;
  }
  static double num(const Value& p, const char* field) { return p.get(field).toNumber(); }
};

// ---- making particles ---------------------------------------------------------

TEST_F(ParticlesTest, ALifeOfMinusOneTakesTheKindsDefaultOnceForTheCall) {
  struct Case {
    const char* type;
    std::vector<double> randoms;  // the last one for ever: 0.5, no life variance
    double life;
  };
  // With the listed randoms, fire lives 0.5 × 96 + 12 = 60 and block 0.5 × 240 + 0.25 × 120 = 150.
  const Case cases[] = {
      {"fire", {0.5}, 0.5 * 96 + 12},
      {"fire2", {0.5}, 0.5 * 192 + 12},
      {"block", {0.5, 0.25, 0.5}, 0.5 * 240 + 0.25 * 120},
      {"snow", {0.25, 0.5}, 0.25 * 240 + 0.5 * 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    game->particles = Value::map();
    random.set(c.randoms);
    game->addParticles(c.type, 20, 205, 1, "stone", false);
    EXPECT_EQ(lives(), (std::vector<double>{c.life}));
  }
  random.set({});
  game->particles = Value::map();
  // Variance 0 and a given life of 40 make two particles of exactly 40 each.
  game->addParticles("block", 20, 205, 2, "stone", false, 40, 0, 0, 0);
  EXPECT_EQ(lives(), (std::vector<double>{40, 40})) << "a given life is taken as it is";
}

TEST_F(ParticlesTest, EachKindStartsWithItsOwnVelocityAndTexture) {
  struct Case {
    const char* type;
    double xSpeed, ySpeed;
    const char* texture;
  };
  // Every random number 0.75; passed speeds (1, 2) and texture "dirt".
  const Case cases[] = {
      {"block", 1 + 1.5 - 1, 2 + 1.5 - 1, "dirt"},     {"leaf", 1 + 2.25 + 1, -0.75, "dirt"},
      {"dust", 1 + 0.3 - 0.2, 2 + 0.75 + 0.1, "dirt"}, {"fire", 1 + 0.3 - 0.2, 2 + 0.75, "fireG"},
      {"fire2", 1 + 0.3 - 0.2, 2 + 0.75, "fireG"},     {"snow", 1, 2, "dirt"},
  };
  // Each expected speed is written as a sum, so every term that random 0.75 adds is visible: block
  // gets 0.75 × 2 − 1 = 0.5 on each axis.
  random.set({0.75});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    game->particles = Value::map();
    game->addParticles(c.type, 20, 205, 1, "dirt", false, 100, 1, 2, 50);
    ASSERT_EQ(game->particles.size(), 1u);
    EXPECT_TRUE(game->particles.has(std::string(c.type) + "0.75")) << "keyed by its type and a random number";
    const Value p = game->particles.get(std::string(c.type) + "0.75");
    EXPECT_DOUBLE_EQ(num(p, "xSpeed"), c.xSpeed);
    EXPECT_DOUBLE_EQ(num(p, "ySpeed"), c.ySpeed);
    EXPECT_EQ(p.get("texture").asString(), c.texture);
    EXPECT_EQ(num(p, "x"), 20 - 0.0625) << "without spread the speck's corner is a texel off the point";
    EXPECT_EQ(num(p, "y"), 205 + 0.0625);
    EXPECT_EQ(num(p, "life"), 100 + 25) << "life + floor((0.75 * 2 - 1) * 50)";
    EXPECT_EQ(num(p, "r1"), 0.75);
    EXPECT_EQ(num(p, "r2"), 0.75);
  }
  game->particles = Value::map();
  // With spread on, the position moves by 0.75 × 1.125 − 0.5 on both axes before the texel
  // offsets.
  game->addParticles("snow", 20, 205, 1, "dirt", true, 100);
  const Value spread = all().at(0);
  EXPECT_DOUBLE_EQ(num(spread, "x"), 20 + 0.75 * 1.125 - 0.5 - 0.0625 - 0.0625);
  EXPECT_DOUBLE_EQ(num(spread, "y"), 205 + 0.75 * 1.125 - 0.5 - 0.0625 + 0.0625);
}

TEST_F(ParticlesTest, AmountsCountWholeParticlesAndTheCounterWraps) {
  struct Case {
    double amount;
    std::size_t made;
  };
  // A fractional amount rounds up (2.5 makes 3), while zero and negative amounts make none. The
  // counter wraps at 10000, so 9999 + 3 gives 2.
  for (const Case& c : {Case{0, 0}, Case{-1, 0}, Case{1, 1}, Case{2.5, 3}}) {
    SCOPED_TRACE(c.amount);
    game->particles = Value::map();
    game->particleCountTick = 9999;
    game->addParticles("block", 20, 205, c.amount);
    EXPECT_EQ(game->particles.size(), c.made);
    EXPECT_EQ(game->particleCountTick, static_cast<std::int32_t>(9999 + c.made) % 10000);
  }
}

TEST_F(ParticlesTest, MediumQualityMakesEveryThirdWithHalvingLives) {
  GlobalSave::particleQuality = 5;
  game->addParticles("block", 20, 205, 10, "stone", false, 64, 0, 0, 0);
  // Passes 1 to 10: made at counts 3, 6 and 9, with 64 halved 3, 6 and 9 times.
  EXPECT_EQ(lives(), (std::vector<double>{64.0 / 512, 64.0 / 64, 64.0 / 8}));
  EXPECT_EQ(game->particleCountTick, 10);

  // Which requests make one follows the running count, not the call.
  game->particles = Value::map();
  // The count reaches 11 here, so nothing is made. At 12 a particle is made on the call's first
  // pass, and its life of 64 is halved once, to 32: the halving follows passes within the call.
  game->addParticles("block", 20, 205, 1, "stone", false, 64, 0, 0, 0);
  EXPECT_EQ(game->particles.size(), 0u);
  game->addParticles("block", 20, 205, 1, "stone", false, 64, 0, 0, 0);
  EXPECT_EQ(lives(), (std::vector<double>{32}));

  game->particles = Value::map();
  // Four forced particles all keep 64.
  game->addParticles("block", 20, 205, 4, "stone", false, 64, 0, 0, 0, true);
  EXPECT_EQ(lives(), (std::vector<double>{64, 64, 64, 64})) << "forced ones ignore the setting";
}

TEST_F(ParticlesTest, LowQualityMakesNoneUnlessForced) {
  GlobalSave::particleQuality = 1;
  // Nothing is made, and the counter does not move either.
  game->addParticles("dust", 20, 205, 5);
  EXPECT_EQ(game->particles.size(), 0u);
  EXPECT_EQ(game->particleCountTick, 0);
  game->addParticles("dust", 20, 205, 5, "stone", true, -1, 0, 0, 50, true);
  EXPECT_EQ(game->particles.size(), 5u);
}

// ---- one step -----------------------------------------------------------------

TEST_F(ParticlesTest, TouchingTheGroundKillsAllButDebrisWhichSlidesAtHalfSpeed) {
  struct Case {
    const char* type;
    double y;
    bool alive;
    double dx;
  };
  // The floor's top is y = 200; a speck whose lowest texel reaches into it
  // touches the ground.
  const Case cases[] = {
      {"dust", 200.03, false, 1.0 / 76}, {"leaf", 200.03, false, 0},      {"block", 200.03, true, 1.0 / 76},
      {"block", kAirY, true, 1.0 / 38},  {"dust", kAirY, true, 1.0 / 38},
  };
  // Air particles move xSpeed / 38 per step and grounded ones half that. A dust speck is still
  // moved before it dies, which is why its x is checked after removal.
  random.set({0.5});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.y));
    game->particles = Value::map();
    Value p = put("p", c.type, 20.25, c.y, 100, 1, -0.5);
    game->particlePhysics("p");
    EXPECT_EQ(game->particles.has("p"), c.alive);
    if (c.type == std::string("leaf")) continue;  // leaves set their own speed
    EXPECT_DOUBLE_EQ(num(p, "x"), 20.25 + c.dx);
    // Grounded debris has its fall stopped, then takes gravity of 0.07, and its xSpeed drops to
    // 0.97 of 1.
    if (c.type == std::string("block") && c.y < 201) {
      EXPECT_DOUBLE_EQ(num(p, "ySpeed"), -0.07) << "stopped falling, then gravity";
      EXPECT_DOUBLE_EQ(num(p, "xSpeed"), 0.97);
    }
  }
}

TEST_F(ParticlesTest, KindsMoveByTheirOwnRules) {
  struct Case {
    const char* type;
    double xSpeed, ySpeed;
  };
  // Random numbers 0.5: randomNumber(-5, 10) is 3, every other range gives 0.
  // Passed speeds (1, -0.5).
  const double t = 1;  // lastTime 1000 ms
  const double x = 20.25, y = kAirY;
  // An empty type moves like block. Dust falls by 0.035 per step and dust2 by 0.003, and neither
  // has friction. Fire, fire2 and snow sway with position and clock. A leaf uses its x after that
  // step's move.
  const Case cases[] = {
      {"block", 0.97, -0.5 - 0.07},
      {"", 0.97, -0.5 - 0.07},
      {"dust", 1, -0.5 - 0.035},
      {"dust2", 1, -0.5 - 0.003},
      {"fire", std::sin((32 * 20 + 32 * 205 + 125 * t) / 15) * 0.125, 0.25},
      {"fire2", std::sin((256 * 20 + 368 * 205 + 125 * t) / 15) * 0.125, 0.3},
      {"snow", std::sin((16 * 20 / 5.0 + 25 * t) / 15) * 0.25 + 0.4, -0.14},
      {"leaf", std::sin((6.25 * t + y / 3 + 1.5 * (x + 1.0 / 38)) * 0.25) / 5 + 0.2,
       -(std::sin((25 * t / 6 + 2 * 205 + 0.5 * (x + 1.0 / 38)) * 0.125) / 20 + 0.2)},
  };
  random.set({0.5});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    game->particles = Value::map();
    Value p = put("p", c.type, x, y, 100, 1, -0.5);
    game->particlePhysics("p");
    EXPECT_DOUBLE_EQ(num(p, "xSpeed"), c.xSpeed);
    EXPECT_DOUBLE_EQ(num(p, "ySpeed"), c.ySpeed);
    EXPECT_DOUBLE_EQ(num(p, "y"), y + c.ySpeed / 38) << "moved by the new vertical speed";
    EXPECT_EQ(num(p, "life"), 99);
  }
}

TEST_F(ParticlesTest, FlamesSwayWithTheClockAndFire2SometimesLivesLongerOrDies) {
  random.set({0.5});
  // Each step raises a fire's r1 by 0.08. Between the two steps x is put back, so the change in
  // xSpeed comes only from the clock moving to 1500 ms.
  Value fire = put("f", "fire", 20.25, kAirY);
  game->particlePhysics("f");
  const double early = num(fire, "xSpeed");
  EXPECT_DOUBLE_EQ(num(fire, "r1"), 0.5 + 0.08);
  main.lastTime = 1500;
  fire.set("x", 20.25);
  game->particlePhysics("f");
  EXPECT_NE(num(fire, "xSpeed"), early);

  // First roll below 0.02: its texel column restarts and it gains 10 steps.
  random.set({0.01, 0.5});
  Value longer = put("a", "fire2", 20.25, kAirY, 50);
  game->particlePhysics("a");
  // Gaining 10 and then ageing 1 gives 50 + 10 − 1 = 59.
  EXPECT_EQ(num(longer, "life"), 50 + 10 - 1);
  EXPECT_DOUBLE_EQ(num(longer, "r1"), 1 + 1.0 / 35);
  // Second roll below 0.02: it dies.
  random.set({0.5, 0.01, 0.5});
  put("b", "fire2", 20.25, kAirY, 50);
  game->particlePhysics("b");
  EXPECT_FALSE(game->particles.has("b"));
}

TEST_F(ParticlesTest, MoreThanFiftyPixelsOffScreenItDiesAtTheEndOfTheStep) {
  // The view's right edge lies 450 pixels (28.125 blocks) right of the camera.
  put("inside", "snow", kPlayerX + (450 + 49) / 16.0, kAirY, 500);
  put("outside", "snow", kPlayerX + (450 + 51) / 16.0, kAirY, 500);
  put("below", "snow", kPlayerX, kPlayerY - (180 + 51) / 16.0, 500);
  // All three are stepped before any is checked. The speck below lies 51 pixels under the
  // 180-pixel bottom half of the view.
  for (const char* key : {"inside", "outside", "below"}) game->particlePhysics(key);
  EXPECT_TRUE(game->particles.has("inside"));
  EXPECT_FALSE(game->particles.has("outside"));
  EXPECT_FALSE(game->particles.has("below"));
}

TEST_F(ParticlesTest, AStepOfAMissingKeyDoesNothing) {
  // Nothing is made for the missing key.
  game->particlePhysics("none");
  EXPECT_EQ(game->particles.size(), 0u);
}

// ---- the frame's pass -----------------------------------------------------------

TEST_F(ParticlesTest, ParticlesThatDieMidWalkAreStillDrawnAndTheRestAreAllStepped) {
  // Two steps per frame: a, with life 1, dies in the first and c, with life 2, in the second. Both
  // are still drawn, so the frame has 4 quads.
  main.performCount = 2;
  put("a", "snow", 20.25, kAirY, 1);
  Value b = put("b", "block", 20.5, kAirY, 100);
  put("c", "snow", 20.75, kAirY, 2);
  Value d = put("d", "block", 21.0, kAirY, 100);
  game->renderParticles();
  EXPECT_EQ(game->objectEntity->numQuads, 4) << "a particle that dies in its steps is drawn this frame";
  EXPECT_FALSE(game->particles.has("a"));
  EXPECT_FALSE(game->particles.has("c"));
  EXPECT_EQ(num(b, "life"), 98) << "every survivor takes all its steps";
  EXPECT_EQ(num(d, "life"), 98);
}

TEST_F(ParticlesTest, StepsStopWhilePausedOrLoadingButNotWhileAnInventoryIsOpen) {
  struct Case {
    bool paused, loading, inventory;
    double life;
  };
  main.performCount = 3;
  // With three steps a frame, life falls from 100 to 97. Pausing or loading keeps it at 100, while
  // an open inventory does not stop the steps.
  for (const Case& c : {Case{false, false, false, 97}, Case{false, false, true, 97}, Case{true, false, false, 100},
                        Case{false, true, false, 100}}) {
    SCOPED_TRACE(::testing::Message() << c.paused << c.loading << c.inventory);
    game->paused = c.paused;
    game->loadingImportantChunks = c.loading;
    game->currentInventory.type = c.inventory ? scenes::INVENTORY_TYPE::MAIN : scenes::INVENTORY_TYPE::CLOSED;
    // The pool is cleared each case, so numQuads counts only this frame's quad.
    game->objectEntity->clearPool();
    Value p = put("p", "block", 20.25, kAirY, 100);
    game->renderParticles();
    EXPECT_EQ(num(p, "life"), c.life);
    EXPECT_EQ(game->objectEntity->numQuads, 1) << "drawn in any case";
  }
}

TEST_F(ParticlesTest, AParticleInsideABlockMovesOnButIsNotDrawn) {
  // y 195.5 lies inside the stone below the floor: it still ages by one step but gets no quad.
  Value p = put("p", "block", 20.25, 195.5, 100);
  game->renderParticles();
  EXPECT_EQ(num(p, "life"), 99);
  EXPECT_EQ(game->objectEntity->numQuads, 0);
}

TEST_F(ParticlesTest, TheTexelColumnStopsAtTheTexturesEdgeButTheRowDoesNot) {
  // Paused, so the particle neither moves nor ages between cases.
  game->paused = true;
  Value p = put("p", "fire", 20.25, kAirY);
  p.set("texture", "fireG");
  const std::vector<double> fire = region("fireG");
  struct Case {
    double r1, r2, clipX, clipY;
  };
  // r1 0.5 and r2 0.5 pick +7 on each axis. An r1 of 10 is held at the texture's width minus 2,
  // while an r2 of 5 gives row +70 with no limit.
  for (const Case& c : {Case{0.1, 0.5, fire[0] + 1, fire[1] + 7}, Case{10, 0.5, fire[0] + fire[2] - 2, fire[1] + 7},
                        Case{0.5, 5, fire[0] + 7, fire[1] + 70}}) {
    SCOPED_TRACE(::testing::Message() << c.r1 << " " << c.r2);
    p.set("r1", c.r1);
    p.set("r2", c.r2);
    game->objectEntity->clearPool();
    game->renderParticles();
    EXPECT_EQ(clips(*game->objectEntity), (std::vector<std::vector<double>>{{c.clipX, c.clipY, 2, 2}}));
  }
}

TEST_F(ParticlesTest, ASpeckIsDrawnAtItsScreenPixelTintedByTheLightOfItsCell) {
  game->paused = true;
  put("p", "block", 21.3, kAirY);
  game->renderParticles();
  // floor(camX * 16 + x * 16 + 450 + 0.5) - 1 and ceil(-y * 16 - camY * 16 + 180).
  EXPECT_EQ(corner(*game->objectEntity, 0), (std::vector<double>{std::floor(0.8 * 16 + 450 + 0.5) - 1, 180 - 88}));
  const auto& colour = *game->objectEntity->getAttrib("color")->value;
  // The first 24 colour values must match what LitQuads::color gives for the light of cell (21,
  // 206).
  const auto expected = scenes::LitQuads::color(Lighting::getBlockLight(*world, 21, 206)).at("color");
  EXPECT_EQ(std::vector<double>(colour.begin(), colour.begin() + 24), expected);
}

TEST_F(ParticlesTest, WithoutAnyTextureAParticleIsLoggedAndLivesOnUndrawn) {
  // Erasing the "missing" entry leaves no texture to fall back on. The particle is logged by its
  // type, gets no quad, and is still stepped.
  Textures::blockTextureMap.erase("missing");
  Value p = put("p", "leaf", 20.25, kAirY);
  p.set("texture", "no_such_texture");
  orvane::LogCapture log;
  game->renderParticles();
  EXPECT_TRUE(log.contains("Object texture not found: leaf"));
  EXPECT_EQ(game->objectEntity->numQuads, 0);
  EXPECT_TRUE(game->particles.has("p"));
  EXPECT_EQ(num(p, "life"), 99);
}

}  // namespace
