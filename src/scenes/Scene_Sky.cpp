/*
 * Draws the sky behind the menu and the game on every logic call. First a vertex-coloured quad
 * takes the gradient for the time of day, then a rotating star texture is drawn at its night
 * opacity, and last the sun, moons, clouds and underground cover are batched as quads into one
 * pooled entity that is cleared, refilled and drawn once per frame. The static helpers turn time
 * of day, screen size and player height into colours, positions and factors. Time and cloudiness
 * are read from weatherAndTime, and runClouds also changes the cloudiness. init must run before
 * resize and logic, since both use the entities it makes.
 */
#include "scenes/Scene_Sky.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "app/Textures.h"
#include "generation/WorldGenerator.h"
#include "orvane/AssetManager.h"
#include "orvane/Entity.h"
#include "orvane/Geom.h"
#include "orvane/Log.h"
#include "orvane/Mathz.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Random.h"
#include "orvane/Scene.h"
#include "orvane/shader/BasicTextureSingle.h"
#include "orvane/shader/BasicVertexColor.h"
#include "scenes/Scene_Game.h"
#include "world/World.h"

namespace scenes {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr std::int32_t kLayers = 10;
// Where a new cloud starts: off the left edge, far enough out for the widest
// cloud at the nearest layer's scale.
constexpr double kCloudStartX = -716.8;
// The star quad is 1600 pixels square, shown at this fraction of that on a
// 900 by 360 screen.
constexpr double kStarFieldSize = 1600;
constexpr double kStarFieldScale = 0.8316008316008316;
// The player's height below which the sky is covered.
constexpr double kUndergroundY = 150;

// The gradient's key points: time of day, top colour, bottom colour.
struct GradientKey {
  double t;
  Scene_Sky::Rgb top;
  Scene_Sky::Rgb bottom;
};
// Dawn and dusk share their colours. The two black keys fade the sky to black from t 40 to 50 and
// keep it black from 50 on.
constexpr GradientKey kDawn{10, {1.0 / 3, 0.5, 1}, {1, 0.5, 1.0 / 3}};
constexpr GradientKey kNoon{25, {7.0 / 12, 5.0 / 6, 1}, {2.0 / 3, 1, 1}};
constexpr GradientKey kDusk{40, {1.0 / 3, 0.5, 1}, {1, 0.5, 1.0 / 3}};
constexpr GradientKey kMidnightEarly{0, {0, 0, 0}, {0, 0, 0}};
constexpr GradientKey kNight{50, {0, 0, 0}, {0, 0, 0}};

// Linear per channel: f 0 gives from, f 1 gives to.
Scene_Sky::Rgb mix(const Scene_Sky::Rgb& from, const Scene_Sky::Rgb& to, double f) {
  return {from[0] + (to[0] - from[0]) * f, from[1] + (to[1] - from[1]) * f, from[2] + (to[2] - from[2]) * f};
}

Scene_Sky::Gradient between(const GradientKey& from, const GradientKey& to, double t) {
  // For example, t 17.5 between dawn (10) and noon (25) gives f 0.5, the colours halfway between
  // the two.
  double f = (t - from.t) / (to.t - from.t);
  return {mix(from.top, to.top, f), mix(from.bottom, to.bottom, f)};
}

// The sun and the moons: texture, size, which clock drives it, where on its
// circle it stands at phase 0, and its radius as a share of the screen
// height.
struct Body {
  const char* texture;
  double size;
  enum Clock { TIME_OF_DAY, MOON2, MOON3 } clock;
  double offset;
  double radius;
  bool backwards;
};
// The sun and the first moon run on the same clock with offsets 50 apart, half a turn, so one
// rises as the other sets.
constexpr Body kBodies[] = {
    {"sun", 48, Body::TIME_OF_DAY, 75, 0.8, false},
    {"moon1", 32, Body::TIME_OF_DAY, 25, 0.8, false},
    {"moon2", 32, Body::MOON2, 79, 0.65, false},
    {"moon3", 32, Body::MOON3, 11, 0.92, true},
};

// A key for a new cloud: "c" and a random fraction, as many digits as it has.
std::string cloudKey() {
  char text[40];
  // %.17g prints enough digits to round-trip the double, which keeps keys within a layer from
  // repeating in practice.
  std::snprintf(text, sizeof text, "c%.17g", orvane::Random::next());
  return text;
}

}  // namespace

Scene_Sky::Scene_Sky(std::string sceneName, std::shared_ptr<orvane::Scene> scene, WeatherAndTime* weather)
    : Scene_Base(std::move(sceneName), std::move(scene)), weatherAndTime(weather) {
  // weatherAndTime is never null after construction.
  if (!weatherAndTime) {
    ownWeather_ = std::make_unique<WeatherAndTime>();
    weatherAndTime = ownWeather_.get();
  }
}

Scene_Sky::~Scene_Sky() = default;

// ---- arithmetic -----------------------------------------------------------------

Scene_Sky::Gradient Scene_Sky::gradientAt(double t) {
  if (t < kDawn.t) return between(kMidnightEarly, kDawn, t);
  if (t < kNoon.t) return between(kDawn, kNoon, t);
  if (t < kDusk.t) return between(kNoon, kDusk, t);
  if (t < kNight.t) return between(kDusk, kNight, t);
  return {kNight.top, kNight.bottom};
}

double Scene_Sky::twilightAt(double t) {
  // Two triangles peaking at 1 at t 10 and 40; for example, t 15 gives 0.5.
  if (t < 10) return t / 10;
  if (t < 20) return (20 - t) / 10;
  if (t <= 30) return 0;
  if (t <= 40) return (t - 30) / 10;
  if (t < 50) return (50 - t) / 10;
  return 0;
}

double Scene_Sky::starOpacityAt(double t) {
  // The night measured from dusk: s runs 0 to 100 from t = 50.
  double s = orvane::Mathz::modulus(t + 50, 100);
  // Stars fade in from t 45 to 55 and stay full until s reaches 45 (t 95), then fade out over s 45
  // to 55, so t 0 gives 0.5 and t 5 gives 0.
  if (t >= 45 && t <= 55) return (t - 45) / 10;
  if (s >= 5 && s < 45) return 1;
  if (s <= 55) return (55 - s) / 10;
  return 0;
}

double Scene_Sky::starScale(double screenWidth, double screenHeight) {
  // For example, 1800 by 360 gives max(2, 1) = 2.
  return std::max(screenWidth / 900, screenHeight / 360);
}

orvane::Point Scene_Sky::bodyPosition(double phase, double offset, double radius, double size, double screenWidth,
                                      double screenHeight, bool backwards) {
  // At angle 0 a body stands a radius straight above the bottom middle. The sun at phase 0 with
  // offset 75 has angle 3π/2, which puts it a radius left of the middle on the bottom edge.
  // Backwards bodies add the cosine, so they stand highest half a turn later.
  double angle = kTwoPi * (phase + offset) / 100;
  double rise = std::cos(angle) * radius;
  return orvane::Point(screenWidth * 0.5 + std::sin(angle) * radius - size / 2,
                       screenHeight + (backwards ? rise : -rise) - size / 2);
}

double Scene_Sky::cloudBandFactor(bool menu, std::optional<double> playerY) {
  if (menu) return 20;
  double surface = WorldGenerator::worldHeight + 100;
  // A player y at the surface gives 20, the same as the menu; each unit of y below it adds 0.5.
  return (surface - std::trunc(playerY.value_or(0))) * 0.5 + 20;
}

double Scene_Sky::cloudDrawY(std::int32_t layer, double bandY, double bandFactor) {
  // With factor 20 and bandY 50, layer 3 gives 160 and layer 9 gives 40, so nearer layers sit
  // higher on screen.
  return ((3 - layer) + bandY / 100) * bandFactor + 150;
}

double Scene_Sky::cloudDrift(std::int32_t layer, double xSpeed, double timeDelta) {
  // Layer 0 at xSpeed 0 drifts 0.3125 per unit of timeDelta; layer 9 at xSpeed 15 drifts 46 × 6.5
  // × 0.0625 = 18.6875.
  return (5 * layer + 1) * (xSpeed / 10 + 5) * 0.0625 * timeDelta;
}

Scene_Sky::Rgb Scene_Sky::cloudTint(double starOpacity, double twilight) {
  // Full stars bring m to 0.1. Twilight 1 with no stars gives (1, 0.7, 0.5).
  double m = 1 - 0.9 * starOpacity;
  return {m, m - 0.3 * twilight, m - 0.5 * twilight};
}

bool Scene_Sky::coversUnderground(std::optional<double> playerY) { return playerY && *playerY < kUndergroundY; }

// ---- phases ---------------------------------------------------------------------

void Scene_Sky::init() {
  Scene_Base::init();
  // A unit quad that resize stretches to the screen; layer 0 puts it under the stars on layer 1.
  skyColorEntity =
      std::make_shared<orvane::Entity>(std::vector<std::string>{}, orvane::Geom::createQuad(1, 1),
                                       orvane::shader::BasicVertexColor::getShader());
  skyColorEntity->isTransparent = true;
  skyColorEntity->layer = 0;

  starsEntity = std::make_shared<orvane::Entity>(std::vector<std::string>{}, orvane::Geom::createQuad(1, 1),
                                                 orvane::shader::BasicTextureSingle::getShader());
  // Without the image the star entity stays hidden for good, since logic draws it only while
  // visible.
  if (auto stars = orvane::AssetManager::getImage("stars")) {
    orvane::shader::BasicTextureSingle::Setup setup;
    setup.color = orvane::Color(0xFFFFFFFFu);
    orvane::shader::BasicTextureSingle::setupEntity(*starsEntity, stars, setup);
  } else {
    ORVANE_LOG("The star image is not loaded: the sky shows no stars");
    starsEntity->visible = false;
  }
  starsEntity->isTransparent = true;
  starsEntity->layer = 1;

  // The one batch for the sun, moons, clouds and cover, drawn from the shared texture atlas.
  skyBackgroundEntity = SW2Helpers::createQuadPoolEntity(Textures::textures, 3);
}

void Scene_Sky::resize() {
  Scene_Base::resize();
  double w = Main::screenWidth, h = Main::screenHeight;
  // Only resize sets this transform, so the gradient follows screen size changes only through it.
  skyColorEntity->transform.reset().scale(w, h).translate(w * 0.5, h * 0.5);
}

void Scene_Sky::logic() {
  Scene_Base::logic();
  double t = weatherAndTime->timeOfDay;
  double w = Main::screenWidth, h = Main::screenHeight;

  // The mesh's vertices run top, bottom, top, top, bottom, bottom.
  Gradient gradient = gradientAt(t);
  orvane::pieces::Floats colors;
  colors.reserve(24);
  // Four floats per vertex for six vertices, which is the 24 reserved above.
  for (const Rgb* c : {&gradient.top, &gradient.bottom, &gradient.top, &gradient.top, &gradient.bottom,
                       &gradient.bottom}) {
    colors.insert(colors.end(), {(*c)[0], (*c)[1], (*c)[2], 1.0});
  }
  skyColorEntity->setAttrib("color", std::move(colors));
  scene->draw(skyColorEntity);

  double twilight = twilightAt(t);
  double starOpacity = starOpacityAt(t);
  double k = starScale(w, h);
  // The field is scaled to its pixel size, turned by skySpot as hundredths of a turn, shrunk by
  // the screen factor and centred on the bottom middle, the same point the bodies circle.
  starsEntity->transform.reset()
      .scale(kStarFieldSize, kStarFieldSize)
      .rotate2D(-(weatherAndTime->skySpot / 100) * kTwoPi)
      .scale(kStarFieldScale * k, kStarFieldScale * k)
      .translate(w * 0.5, h);
  starsEntity->setUniform("color", {1, 1, 1, starOpacity});
  if (starsEntity->visible) scene->draw(starsEntity);

  // A texture pack chosen since the sky was made builds a new atlas.
  if (Textures::textures && skyBackgroundEntity->get_texture() != Textures::textures) {
    skyBackgroundEntity->set_texture(Textures::textures);
  }
  // Each frame the pool is emptied, refilled in the order bodies, clouds, cover, and then the
  // quads left unused are reset.
  skyBackgroundEntity->clearPool();
  drawBodies(w, h);
  runClouds(w, starOpacity, twilight);
  if (!menu) drawUndergroundCover(w, h);
  skyBackgroundEntity->resetUnusedQuads();
  scene->draw(skyBackgroundEntity);
}

void Scene_Sky::drawBodies(double w, double h) {
  for (const Body& body : kBodies) {
    const auto& region = Textures::get(body.texture);
    if (!region) continue;
    // Moons two and three run on clocks of their own.
    double phase = body.clock == Body::MOON2   ? weatherAndTime->moon2Spot
                   : body.clock == Body::MOON3 ? weatherAndTime->moon3Spot
                                               : weatherAndTime->timeOfDay;
    orvane::Point at = bodyPosition(phase, body.offset, body.radius * h, body.size, w, h, body.backwards);
    copyPixels(*skyBackgroundEntity, *region, orvane::Rectangle(0, 0, body.size, body.size), at, 1);
  }
}

void Scene_Sky::runClouds(double w, double starOpacity, double twilight) {
  double c = weatherAndTime->cloudiness;
  // The roll's range shrinks from 0..220 at cloudiness 0 to 0..20 at 100, so a new cloud starts
  // more often under a cloudier sky.
  if (SW2Helpers::randomNumber(0, 220 - c * c / 50) == 0) {
    orvane::Value cloud = newCloud(kCloudStartX);
    addCloud(SW2Helpers::randomNumber(0, kLayers - 1), cloud);
  }
  if (SW2Helpers::randomNumber(0, 900) == 0) {
    // Rarely, the cloudiness shifts by up to 30 either way and is clamped to 0..100.
    weatherAndTime->cloudiness = orvane::Mathz::clamp(0, 100, c + SW2Helpers::randomNumber(-30, 30));
  }

  // Without a Main instance the clouds do not move.
  double timeDelta = Main::Instance ? Main::Instance->timeDelta : 0;
  double band = cloudBandFactor(menu, menu ? std::nullopt : playerY());
  Rgb tint = cloudTint(starOpacity, twilight);
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(clouds.size()); ++i) {
    orvane::ValueMap& layer = clouds[static_cast<std::size_t>(i)].asMap();
    // Layer 0 draws at 0.8 scale and layer 9 at 2.6.
    double scale = (i + 4) / 5.0;
    for (const std::string& key : layer.keys()) {
      // Each key is looked up again before use, and a key that is not found is skipped.
      orvane::Value* found = layer.find(key);
      if (!found) continue;
      const orvane::Value& cloud = *found;
      double x = cloud.get("x").toNumber() + cloudDrift(i, cloud.get("xSpeed").toNumber(), timeDelta);
      cloud.set("x", x);
      const auto& clip = Textures::get(cloud.get("type").asString());
      if (clip) {
        draw(*skyBackgroundEntity, *clip, scale, 0, 0, scale, x, cloudDrawY(i, cloud.get("y").toNumber(), band),
             tint[0], tint[1], tint[2], cloud.get("alpha").toNumber() / 100);
      }
      // Once marked, a cloud stays marked and loses 0.2 alpha per frame; a cloud at alpha 50 is
      // gone 250 frames later.
      if (SW2Helpers::randomNumber(0, c * 50 + 2000) == 0) cloud.set("deteriorate", true);
      double alpha = cloud.get("alpha").toNumber();
      if (cloud.get("deteriorate").toBool()) {
        alpha -= 0.2;
        cloud.set("alpha", alpha);
      }
      // A cloud is dropped once it has faded out or drifted past the right edge.
      if (alpha <= 0 || x >= w) layer.remove(key);
    }
  }
}

void Scene_Sky::drawUndergroundCover(double w, double h) {
  std::optional<double> y = playerY();
  if (!coversUnderground(y)) return;
  const auto& black = Textures::get("black");
  if (!black) return;
  double alpha = std::max(1.0, (140 - *y) / 50 + 1);
  draw(*skyBackgroundEntity, *black, w * 0.0625, 0, 0, h * 0.0625, 0, 0, 1, 1, 1, alpha);
}

void Scene_Sky::reloadClouds() {
  clouds.clear();
  for (std::int32_t i = 0; i < kLayers; ++i) clouds.push_back(orvane::Value::map());
  // Cloudiness 0 gives 1 starting cloud and 100 gives 51.
  auto count = static_cast<std::int64_t>(std::trunc(weatherAndTime->cloudiness * 0.5 + 1));
  for (std::int64_t n = 0; n < count; ++n) {
    std::int32_t layer = SW2Helpers::randomNumber(0, kLayers - 1);
    // Starting clouds are spread from the entry point to the screen's width, so the sky does not
    // start empty.
    addCloud(layer, newCloud(SW2Helpers::randomNumber(kCloudStartX, Main::screenWidth)));
  }
}

// ---- clouds ---------------------------------------------------------------------

std::optional<double> Scene_Sky::playerY() {
  Main* main = Main::Instance;
  // A height exists only with a Main instance, a game scene, a world and a numeric y on its char
  // mob.
  if (!main || !main->gameScene || !main->gameScene->world) return std::nullopt;
  orvane::Value y = main->gameScene->world->mobs.get("char").get("y");
  if (!y.isNumber()) return std::nullopt;
  return y.toNumber();
}

orvane::Value Scene_Sky::newCloud(double x) {
  orvane::Value cloud = orvane::Value::map();
  cloud.set("x", x);
  cloud.set("y", SW2Helpers::randomNumber(0, 100));
  cloud.set("xSpeed", SW2Helpers::randomNumber(0, 15));
  cloud.set("deteriorate", false);
  cloud.set("alpha", SW2Helpers::randomNumber(50, 100));
  cloud.set("type", "cloud" + std::to_string(SW2Helpers::randomNumber(1, 3)));
  return cloud;
}

void Scene_Sky::addCloud(std::int32_t layer, orvane::Value cloud) {
  // A layer outside the ten drops the cloud.
  if (layer < 0 || layer >= static_cast<std::int32_t>(clouds.size())) return;
  clouds[static_cast<std::size_t>(layer)].set(cloudKey(), std::move(cloud));
}

}  // namespace scenes
