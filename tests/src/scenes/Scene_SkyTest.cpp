// The sky's arithmetic in tables, and its frames run without GL: clouds,
// bodies, the underground cover and the gradient read back from its
// entities.
#include "scenes/Scene_Sky.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/Textures.h"
#include "orvane/AssetManager.h"
#include "orvane/Entity.h"
#include "orvane/Image.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "scenes/Scene_Game.h"
#include "src/app/TexturesFixture.h"
#include "src/world/WorldFixture.h"
#include "world/World.h"

namespace {

using orvane::Rectangle;
using orvane::Value;
using scenes::Scene_Sky;

// Tolerance for values the code computes from simple fractions.
constexpr double kEps = 1e-12;

void expectRgb(const Scene_Sky::Rgb& actual, const Scene_Sky::Rgb& expected, const std::string& what) {
  // Each of the three channels is checked on its own, and the message names the case and the
  // channel.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], kEps) << what << ", channel " << c;
}

// ---- arithmetic -----------------------------------------------------------------

TEST(SkyArithmetic, TheGradientFollowsTheTimeOfDayAndIsBlackFromDusk) {
  // The table shows the gradient at half the dawn colours at t = 5, full dawn at 10, the noon
  // colours at 25, and the reverse at 40 and 45. From 50 to just below 100 it is black, and it is
  // black again at 0.
  const Scene_Sky::Rgb black{0, 0, 0}, dawnTop{1.0 / 3, 0.5, 1}, dawnBottom{1, 0.5, 1.0 / 3};
  struct Case {
    double t;
    Scene_Sky::Rgb top, bottom;
  } cases[] = {
      {0, black, black},
      {5, {1.0 / 6, 0.25, 0.5}, {0.5, 0.25, 1.0 / 6}},
      {10, dawnTop, dawnBottom},
      {25, {7.0 / 12, 5.0 / 6, 1}, {2.0 / 3, 1, 1}},
      {40, dawnTop, dawnBottom},
      {45, {1.0 / 6, 0.25, 0.5}, {0.5, 0.25, 1.0 / 6}},
      {50, black, black},
      {70, black, black},
      {99.9, black, black},
  };
  for (const Case& c : cases) {
    Scene_Sky::Gradient g = Scene_Sky::gradientAt(c.t);
    expectRgb(g.top, c.top, "top at t = " + std::to_string(c.t));
    expectRgb(g.bottom, c.bottom, "bottom at t = " + std::to_string(c.t));
  }
}

TEST(SkyArithmetic, TwilightPeaksAtDawnAndDuskAndStarsShowAtNight) {
  struct Case {
    double t, twilight, stars;
  } cases[] = {
      {0, 0, 0.5},  {2.5, 0.25, 0.25}, {5, 0.5, 0},  {10, 1, 0},      {15, 0.5, 0}, {25, 0, 0},
      {30, 0, 0},   {35, 0.5, 0},      {40, 1, 0},   {45, 0.5, 0},    {50, 0, 0.5}, {55, 0, 1},
      {70, 0, 1},   {95, 0, 1},        {97.5, 0, 0.75},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Scene_Sky::twilightAt(c.t), c.twilight, kEps) << "t = " << c.t;
    EXPECT_NEAR(Scene_Sky::starOpacityAt(c.t), c.stars, kEps) << "t = " << c.t;
  }
  // At dawn (stars 0, twilight 1) clouds are tinted (1, 0.7, 0.5); at full night (stars 1,
  // twilight 0) they are a dark grey of 0.1.
  expectRgb(Scene_Sky::cloudTint(Scene_Sky::starOpacityAt(10), Scene_Sky::twilightAt(10)), {1, 0.7, 0.5},
            "clouds at dawn");
  expectRgb(Scene_Sky::cloudTint(1, 0), {0.1, 0.1, 0.1}, "clouds at night");
}

TEST(SkyArithmetic, TheStarFieldScalesWithTheTighterSideOfTheScreen) {
  struct Case {
    double w, h, k;
  } cases[] = {{900, 360, 1}, {1800, 360, 2}, {900, 720, 2}, {1800, 720, 2}, {450, 360, 1}, {450, 180, 0.5}};
  for (const Case& c : cases) EXPECT_EQ(Scene_Sky::starScale(c.w, c.h), c.k) << c.w << " by " << c.h;
}

TEST(SkyArithmetic, BodiesRideCirclesRoundTheMiddleOfTheBottomEdge) {
  const double w = 900, h = 360, r = 0.8 * h;
  struct Case {
    const char* what;
    double phase, offset, radius, size;
    bool backwards;
    double x, y;
  } cases[] = {
      {"the sun at noon, highest", 25, 75, r, 48, false, 450 - 24, h - r - 24},
      {"the sun rising at the left", 0, 75, r, 48, false, 450 - r - 24, h - 24},
      {"the sun setting at the right", 50, 75, r, 48, false, 450 + r - 24, h - 24},
      {"moon 1 at midnight, highest", 75, 25, r, 32, false, 450 - 16, h - r - 16},
      {"moon 3 rises at the right", 14, 11, 0.92 * h, 32, true, 450 + 0.92 * h - 16, h - 16},
      {"moon 3 highest", 39, 11, 0.92 * h, 32, true, 450 - 16, h - 0.92 * h - 16},
      {"moon 3 sets at the left", 64, 11, 0.92 * h, 32, true, 450 - 0.92 * h - 16, h - 16},
  };
  for (const Case& c : cases) {
    orvane::Point at = Scene_Sky::bodyPosition(c.phase, c.offset, c.radius, c.size, w, h, c.backwards);
    EXPECT_NEAR(at.x, c.x, 1e-9) << c.what;
    EXPECT_NEAR(at.y, c.y, 1e-9) << c.what;
  }
}

TEST(SkyArithmetic, CloudBandsAndDrift) {
  struct Band {
    const char* what;
    bool menu;
    std::optional<double> playerY;
    double factor;
  } bands[] = {
      {"the menu", true, 40, 20},
      {"at the surface", false, 200, 70},
      {"a height is truncated", false, 149.9, 95.5},
      {"and truncated toward zero", false, -0.5, 170},
      {"no player counts as height 0", false, std::nullopt, 170},
  };
  for (const Band& b : bands) EXPECT_EQ(Scene_Sky::cloudBandFactor(b.menu, b.playerY), b.factor) << b.what;

  EXPECT_EQ(Scene_Sky::cloudDrawY(0, 0, 20), 210);
  EXPECT_EQ(Scene_Sky::cloudDrawY(9, 100, 20), 50);
  EXPECT_EQ(Scene_Sky::cloudDrawY(3, 50, 70), 185);

  // The values fit (5·layer + 1)·(5 + xSpeed/10)·0.0625·delta; for layer 9 at speed 15 that is
  // 46·6.5/16 = 18.6875. Halving delta halves the drift.
  EXPECT_EQ(Scene_Sky::cloudDrift(0, 0, 1), 5.0 / 16) << "the farthest, slowest cloud";
  EXPECT_EQ(Scene_Sky::cloudDrift(9, 15, 1), 18.6875) << "the nearest, fastest cloud";
  EXPECT_EQ(Scene_Sky::cloudDrift(9, 15, 0.5), 18.6875 / 2);

  // The cover starts strictly below 150, and no height means no cover.
  EXPECT_TRUE(Scene_Sky::coversUnderground(149));
  EXPECT_TRUE(Scene_Sky::coversUnderground(149.99));
  EXPECT_FALSE(Scene_Sky::coversUnderground(150));
  EXPECT_FALSE(Scene_Sky::coversUnderground(std::nullopt));
}

// ---- frames ---------------------------------------------------------------------

// A sky in a 900 by 360 scene with a stand-in atlas, a game root whose frame
// lasts one second, and the random source pinned to a quiet frame (no cloud
// born, no change of cloudiness, no cloud fading).
class SkyFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    textures_fixture::resetTextures();
    savedWidth_ = Main::screenWidth;
    savedHeight_ = Main::screenHeight;
    Main::screenWidth = 900;
    Main::screenHeight = 360;
    // A frame lasts one second, so per-second rates show up unscaled in a single logic call.
    main.timeDelta = 1;
    // A blank 1024 by 1024 atlas with the named rectangles; tests find a body or cloud in the draw
    // pool by the top-left of its clip.
    Textures::textures = std::make_shared<orvane::Image>(1024, 1024);
    for (const auto& [id, rect] : std::map<std::string, Rectangle>{{"missing", Rectangle(0, 0, 16, 16)},
                                                                    {"black", Rectangle(16, 0, 16, 16)},
                                                                    {"sun", Rectangle(0, 80, 48, 48)},
                                                                    {"moon1", Rectangle(48, 80, 32, 32)},
                                                                    {"moon2", Rectangle(80, 80, 32, 32)},
                                                                    {"moon3", Rectangle(112, 80, 32, 32)},
                                                                    {"cloud1", Rectangle(0, 128, 240, 32)},
                                                                    {"cloud2", Rectangle(0, 160, 240, 32)},
                                                                    {"cloud3", Rectangle(0, 192, 240, 32)}}) {
      Textures::blockTextureMap[id] = std::make_shared<Rectangle>(rect);
    }
    // A blank star image is enough, since these tests draw nothing.
    orvane::AssetManager::images["stars"] = std::make_shared<orvane::Image>(64, 64);
    sky = scenes::Scene_Base::create<Scene_Sky>("menuSky", scene, &weather);
    // Clouds start empty, so only the clouds a test adds or the pinned rolls create exist.
    emptyClouds();
  }
  void TearDown() override {
    textures_fixture::resetTextures();
    Main::screenWidth = savedWidth_;
    Main::screenHeight = savedHeight_;
  }

  // The sky keeps ten layers, each a map of clouds by key; tests index the layer directly.
  void emptyClouds() {
    sky->clouds.clear();
    for (int i = 0; i < 10; ++i) sky->clouds.push_back(Value::map());
  }
  Value addCloud(int layer, double x, double xSpeed, double alpha = 100, double y = 0) {
    Value cloud = Value::map({{"x", x},
                              {"y", y},
                              {"xSpeed", xSpeed},
                              {"deteriorate", false},
                              {"alpha", alpha},
                              {"type", "cloud1"}});
    // The key is "c<layer>_<x>", so two clouds added in one layer at the same x replace each
    // other.
    sky->clouds[static_cast<std::size_t>(layer)].set("c" + std::to_string(layer) + "_" + std::to_string(x), cloud);
    // Tests read this value after a frame and see its new x and alpha, so it refers to the cloud
    // held in the layer.
    return cloud;
  }
  std::size_t cloudCount() const {
    std::size_t n = 0;
    for (const Value& layer : sky->clouds) n += layer.asMap().size();
    return n;
  }
  // The slots of the pool used this frame whose clip starts at the rect.
  std::vector<std::int32_t> slotsShowing(const Rectangle& rect) const {
    std::vector<std::int32_t> found;
    const auto& pool = *sky->skyBackgroundEntity;
    for (std::int32_t i = 0; i < pool.size; ++i) {
      // Each slot has 24 clip values, the first two being the top-left of its region in the atlas.
      const double* clip = pool.clip->data() + i * 24;
      if (!pool.isUnused(i) && clip[0] == rect.x && clip[1] == rect.y) found.push_back(i);
    }
    return found;
  }
  std::array<double, 4> box(std::int32_t slot) const {
    // Each slot has 18 vertex values; values 0–1 and 15–16 are opposite corners, returned as x0,
    // y0, x1, y1.
    const double* v = sky->skyBackgroundEntity->mesh->getVertices()->data() + slot * 18;
    return {v[0], v[1], v[15], v[16]};
  }
  std::array<double, 4> color(std::int32_t slot) const {
    // Each slot has 24 colour values; the first four are the first vertex's red, green, blue and
    // alpha.
    const double* c = sky->skyBackgroundEntity->getAttrib("color")->value->data() + slot * 24;
    return {c[0], c[1], c[2], c[3]};
  }

  Main main;
  // A 0.5 roll each frame keeps frames quiet: no cloud is born, the cloudiness does not change and
  // no cloud starts fading.
  fixture::PinnedRandom random{{0.5}};
  WeatherAndTime weather;
  std::shared_ptr<orvane::Scene> scene = std::make_shared<orvane::Scene>(900, 360);
  std::shared_ptr<Scene_Sky> sky;

 private:
  std::int32_t savedWidth_ = 0, savedHeight_ = 0;
};

TEST_F(SkyFrames, ReloadCloudsMakesHalfTheCloudinessPlusOneCloudsInTenSeparateLayers) {
  random.set({});  // a seeded sequence: every cloud gets a key of its own
  struct Case {
    double cloudiness;
    std::size_t clouds;
  } cases[] = {{0, 1}, {20, 11}, {100, 51}, {1, 1}, {3, 2}};
  for (const Case& c : cases) {
    weather.cloudiness = c.cloudiness;
    sky->reloadClouds();
    ASSERT_EQ(sky->clouds.size(), 10u);
    EXPECT_EQ(cloudCount(), c.clouds) << "cloudiness " << c.cloudiness;
    for (const Value& layer : sky->clouds) {
      for (const auto& [key, cloud] : layer.asMap()) {
        EXPECT_EQ(key[0], 'c');
        // Clouds are placed from x −717 to x 900, with alpha from 50 to 100.
        EXPECT_GE(cloud.get("x").toNumber(), -717);
        EXPECT_LE(cloud.get("x").toNumber(), 900);
        EXPECT_GE(cloud.get("alpha").toNumber(), 50);
        EXPECT_LE(cloud.get("alpha").toNumber(), 100);
        EXPECT_FALSE(cloud.get("deteriorate").toBool());
        std::string type = cloud.get("type").asString();
        EXPECT_TRUE(type == "cloud1" || type == "cloud2" || type == "cloud3") << type;
      }
    }
  }
}

TEST_F(SkyFrames, ACloudIsBornWithAChanceThatGrowsWithTheCloudiness) {
  struct Case {
    double cloudiness;
    double odds;  // one in this many frames
  } cases[] = {{0, 221}, {20, 213}, {100, 21}};
  for (const Case& c : cases) {
    for (bool born : {true, false}) {
      emptyClouds();
      weather.cloudiness = c.cloudiness;
      // A first roll just under 1/odds makes a cloud and one just over does not: one in 221 frames
      // at cloudiness 0, 213 at 20 and 21 at 100.
      random.set({(born ? 0.999 : 1.001) / c.odds, 0.5});
      sky->logic();
      EXPECT_EQ(cloudCount(), born ? 1u : 0u) << "cloudiness " << c.cloudiness;
    }
  }
  // The last one born: rolled from 0.5 throughout.
  weather.cloudiness = 20;
  emptyClouds();
  // A first roll of 0 forces a birth, and 0.5 decides everything else about the cloud.
  random.set({0, 0.5});
  sky->logic();
  ASSERT_EQ(sky->clouds[5].asMap().size(), 1u) << "layer 5";
  Value cloud = sky->clouds[5].asMap().begin()->second;
  // The cloud starts at x −716.8 in layer 5 with speed 8 and drifts (5·5 + 1)·(5 + 0.8)·0.0625 in
  // its birth frame.
  EXPECT_NEAR(cloud.get("x").toNumber(), -716.8 + (5 * 5 + 1) * (0.8 + 5) * 0.0625, 1e-9) << "moved in its first frame";
  EXPECT_EQ(cloud.get("y").toNumber(), 50);
  EXPECT_EQ(cloud.get("xSpeed").toNumber(), 8);
  EXPECT_EQ(cloud.get("alpha").toNumber(), 75);
  EXPECT_EQ(cloud.get("type").asString(), "cloud2");
}

TEST_F(SkyFrames, TheCloudinessSometimesDriftsWithinItsRange) {
  struct Case {
    double before, roll, after;
  } cases[] = {{20, 0.99, 50}, {90, 0.99, 100}, {20, 0, 0}, {50, 0.5, 50}};
  for (const Case& c : cases) {
    weather.cloudiness = c.before;
    random.set({0.5, 0, c.roll, 0.5});
    sky->logic();
    EXPECT_EQ(weather.cloudiness, c.after) << c.before << " rolled " << c.roll;
  }
}

TEST_F(SkyFrames, CloudsDriftByTheirLayerAndSpeedAndAreDrawnAtTheirLayersScale) {
  weather.timeOfDay = 25;
  Value far = addCloud(0, 0, 0, 80);
  Value near = addCloud(9, 0, 15, 100, 50);
  sky->menu = true;
  sky->logic();
  EXPECT_DOUBLE_EQ(far.get("x").toNumber(), 0.3125);
  EXPECT_DOUBLE_EQ(near.get("x").toNumber(), 18.6875);
  auto slots = slotsShowing(Rectangle(0, 128));
  ASSERT_EQ(slots.size(), 2u);
  // Layer 0 is drawn at scale 0.8 and layer 9 at 2.6, 0.2 more per layer. The menu band factor 20
  // puts layer 0 at y 210 and layer 9 with y 50 at 40. At noon the colour is white, with the
  // cloud's alpha 80 as 0.8.
  EXPECT_EQ(box(slots[0]), (std::array<double, 4>{0.3125, 210, 0.3125 + 240 * 0.8, 210 + 32 * 0.8}));
  EXPECT_EQ(color(slots[0]), (std::array<double, 4>{1, 1, 1, 0.8})) << "noon: untinted, the cloud's own alpha";
  EXPECT_EQ(box(slots[1]), (std::array<double, 4>{18.6875, 40, 18.6875 + 240 * 2.6, 40 + 32 * 2.6}));
}

TEST_F(SkyFrames, CloudsFadeOnceTheyDeteriorateAndGoWhenGoneOrPastTheRightEdge) {
  Value fading = addCloud(0, 0, 0, 0.3);
  fading.set("deteriorate", true);
  Value steady = addCloud(1, 0, 0, 60);
  addCloud(2, 899, 15);
  sky->logic();
  // A fading cloud loses 0.2 alpha per one-second frame: 0.3 becomes 0.1, and the next frame takes
  // it to nothing and removes it.
  EXPECT_NEAR(fading.get("alpha").toNumber(), 0.1, 1e-12);
  EXPECT_EQ(steady.get("alpha").toNumber(), 60);
  // The cloud at x 899 with speed 15 passes x 900 in this frame and is dropped.
  EXPECT_EQ(cloudCount(), 2u) << "the cloud that passed x = 900 is gone";
  sky->logic();
  EXPECT_EQ(cloudCount(), 1u) << "the faded cloud is gone";
  // A roll of 0 starts the fading of a cloud.
  random.set({0.5, 0.5, 0});
  sky->logic();
  EXPECT_TRUE(steady.get("deteriorate").toBool());
  EXPECT_NEAR(steady.get("alpha").toNumber(), 59.8, 1e-9);
}

TEST_F(SkyFrames, TheGradientStarsAndSunFollowTheTimeOfDay) {
  weather.timeOfDay = 25;
  weather.skySpot = 0;
  sky->logic();
  const auto& colors = *sky->skyColorEntity->getAttrib("color")->value;
  std::vector<double> top{7.0 / 12, 5.0 / 6, 1, 1}, bottom{2.0 / 3, 1, 1, 1};
  std::vector<double> expected;
  // The gradient is two triangles of six vertices in the order top, bottom, top, top, bottom,
  // bottom, with four channels each: 24 values.
  for (const auto* c : {&top, &bottom, &top, &top, &bottom, &bottom}) expected.insert(expected.end(), c->begin(), c->end());
  ASSERT_EQ(colors.size(), 24u);
  for (std::size_t i = 0; i < 24; ++i) EXPECT_NEAR(colors[i], expected[i], kEps) << "value " << i;
  EXPECT_EQ(*sky->starsEntity->uniforms.find("color"), (std::vector<double>{1, 1, 1, 0}));
  const auto& stars = sky->starsEntity->transform;
  EXPECT_NEAR(stars.values[0], 1600 * 0.8316008316008316, 1e-9);
  // The star field turns about the middle of the bottom edge, (450, 360).
  EXPECT_EQ(stars.getX(), 450);
  EXPECT_EQ(stars.getY(), 360);

  auto sun = slotsShowing(Rectangle(0, 80));
  ASSERT_EQ(sun.size(), 1u);
  // The sun is 48 wide and centred on x 450, so it spans 426 to 474. Its top is 360 − 288 − 24,
  // where 288 is the radius 0.8 × 360.
  EXPECT_NEAR(box(sun[0])[0], 426, 1e-9);
  EXPECT_NEAR(box(sun[0])[1], 360 - 288 - 24, 1e-9);
  EXPECT_NEAR(box(sun[0])[2], 474, 1e-9);
  // At noon each of the three moons still gets exactly one slot.
  for (double x : {48.0, 80.0, 112.0}) EXPECT_EQ(slotsShowing(Rectangle(x, 80)).size(), 1u) << "a moon";

  weather.timeOfDay = 70;
  weather.skySpot = 25;
  sky->logic();
  EXPECT_EQ(*sky->starsEntity->uniforms.find("color"), (std::vector<double>{1, 1, 1, 1}));
  EXPECT_NEAR(sky->starsEntity->transform.values[0], 0, 1e-9) << "a quarter turn";
  for (double value : *sky->skyColorEntity->getAttrib("color")->value) EXPECT_TRUE(value == 0 || value == 1);
  // The four slots are the sun and three moons; with no clouds and no cover, nothing else is
  // drawn.
  EXPECT_EQ(sky->skyBackgroundEntity->numQuads, 4) << "sun and moons only; no clouds";
}

TEST_F(SkyFrames, ATexturePackChosenLaterIsDrawnFromItsOwnAtlas) {
  // The menu's sky outlives the atlas it was made with: choosing a pack
  // builds a new one, and the sun's place in it is only good for it.
  const std::shared_ptr<orvane::Image> first = Textures::textures;
  ASSERT_EQ(sky->skyBackgroundEntity->get_texture(), first);
  // A different atlas object replaces the first; the next logic call must rebind the pool's
  // texture to it.
  Textures::textures = std::make_shared<orvane::Image>(512, 256);
  sky->logic();
  EXPECT_EQ(sky->skyBackgroundEntity->get_texture(), Textures::textures);
  EXPECT_EQ(slotsShowing(Rectangle(0, 80)).size(), 1u) << "the sun still drawn";
}

TEST_F(SkyFrames, ResizeStretchesTheGradientOverTheScreen) {
  Main::screenWidth = 1800;
  Main::screenHeight = 720;
  sky->resize();
  // The gradient's unit quad spans ±0.5, so its corners map to the screen's corners.
  orvane::Vector3 topLeft(-0.5, -0.5, 0), bottomRight(0.5, 0.5, 0);
  sky->skyColorEntity->transform.apply(topLeft);
  sky->skyColorEntity->transform.apply(bottomRight);
  EXPECT_EQ(topLeft.x, 0);
  EXPECT_EQ(topLeft.y, 0);
  EXPECT_EQ(bottomRight.x, 1800);
  EXPECT_EQ(bottomRight.y, 720);
}

// The game's sky reads the player through the game root's game scene.
class GameSky : public SkyFrames {
 protected:
  void SetUp() override {
    SkyFrames::SetUp();
    world = std::make_shared<World>();
    // The sky finds the player through `main.gameScene`'s world, which this fixture sets.
    main.gameScene = std::make_shared<scenes::Scene_Game>("game", nullptr, world);
  }
  void setPlayerY(std::optional<double> y) {
    Value player = Value::map({{"x", 0}});
    // With no y, the player has no height, which the sky treats as not underground.
    if (y) player.set("y", *y);
    world->mobs.set("char", player);
  }
  // The cover is drawn from the "black" region at (16, 0).
  std::vector<std::int32_t> covers() const { return slotsShowing(Rectangle(16, 0)); }

  std::shared_ptr<World> world;
};

TEST_F(GameSky, TheSkyIsBlackedOutBelowHeight150) {
  struct Case {
    const char* what;
    std::optional<double> y;
    bool covered;
    double alpha;
  } cases[] = {
      {"at 149", 149, true, 1},
      {"at 150", 150, false, 0},
      {"at 100: never less than opaque", 100, true, 1.8},
      {"at 40", 40, true, 3},
      {"no height", std::nullopt, false, 0},
  };
  for (const Case& c : cases) {
    setPlayerY(c.y);
    sky->logic();
    auto slots = covers();
    ASSERT_EQ(slots.size(), c.covered ? 1u : 0u) << c.what;
    if (!c.covered) continue;
    // The cover fills the whole 900 by 360 screen.
    EXPECT_EQ(box(slots[0]), (std::array<double, 4>{0, 0, 900, 360})) << c.what;
    // Alpha grows with depth: 1 at 149, 1.8 at 100 and 3 at 40.
    EXPECT_NEAR(color(slots[0])[3], c.alpha, 1e-12) << c.what;
    // The cover takes the last slot used, so it is drawn over all the other slots.
    EXPECT_EQ(slots[0], sky->skyBackgroundEntity->numQuads - 1) << "drawn over everything else";
  }
}

TEST_F(GameSky, TheMenuSkyAndASkyWithoutAGameNeverCover) {
  setPlayerY(100);
  sky->menu = true;
  sky->logic();
  EXPECT_TRUE(covers().empty());
  sky->menu = false;
  // Dropping the world and then the game scene checks each missing link on its own.
  main.gameScene->world.reset();
  sky->logic();
  EXPECT_TRUE(covers().empty()) << "a game scene without a world";
  main.gameScene.reset();
  sky->logic();
  EXPECT_TRUE(covers().empty()) << "no game scene";
}

TEST_F(GameSky, CloudsSinkAsThePlayerClimbs) {
  setPlayerY(200.7);
  addCloud(3, 0, 0, 100, 50);
  sky->logic();
  auto slots = slotsShowing(Rectangle(0, 128));
  ASSERT_EQ(slots.size(), 1u);
  // Height 200.7 truncates to 200, giving the band factor 70, so the layer 3 cloud with y 50 is
  // drawn at 0.5·70 + 150 = 185.
  EXPECT_EQ(box(slots[0])[1], 0.5 * 70 + 150);
}

TEST(SkyOwnership, ASkyWithoutAClockKeepsItsOwn) {
  auto sky = scenes::Scene_Base::create<Scene_Sky>("menuSky", std::make_shared<orvane::Scene>(900, 360));
  // Built without a weather object, the sky makes its own with time of day 10 and cloudiness 20.
  // It is not a menu sky and has no cloud layers until reloadClouds is called.
  ASSERT_NE(sky->weatherAndTime, nullptr);
  EXPECT_EQ(sky->weatherAndTime->timeOfDay, 10);
  EXPECT_EQ(sky->weatherAndTime->cloudiness, 20);
  EXPECT_FALSE(sky->menu);
  EXPECT_TRUE(sky->clouds.empty()) << "the owner calls reloadClouds";
}

}  // namespace
