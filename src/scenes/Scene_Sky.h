#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvane/Point.h"
#include "orvane/Value.h"
#include "scenes/Scene_Base.h"
#include "world/WeatherAndTime.h"

namespace orvane {
class Entity;
class QuadPoolEntity;
}  // namespace orvane

namespace scenes {

// The animated sky behind the main menu and the game world: a gradient that
// follows the time of day, a turning star field that fades in at night, the
// sun and three moons, and ten depth layers of drifting clouds. In the game
// it also blacks the sky out while the player is deep underground. It only
// reads the time it is given; its owner advances it.
//
// Everything it shows is queued into its scene during `logic`.
class Scene_Sky : public Scene_Base {
 public:
  // Without a WeatherAndTime the sky keeps one of its own, with defaults.
  Scene_Sky(std::string sceneName, std::shared_ptr<orvane::Scene> scene, WeatherAndTime* weatherAndTime = nullptr);
  ~Scene_Sky() override;

  void init() override;
  void logic() override;
  void resize() override;
  // A fresh set of clouds for the current cloudiness; owners call it once,
  // right after making the sky.
  void reloadClouds();

  // ---- the arithmetic of the sky; t is the time of day, 0 to 100 ----

  using Rgb = std::array<double, 3>;
  struct Gradient {
    Rgb top;
    Rgb bottom;
  };
  // Black by night (t from 50), blue over white at dawn and dusk, pale blue
  // over cyan at noon.
  static Gradient gradientAt(double t);
  // 1 at dawn (t = 10) and dusk (t = 40), 0 through the middle of the day
  // and all night.
  static double twilightAt(double t);
  static double starOpacityAt(double t);
  // The star field's scale: the screen measured against the 900 by 360 the
  // field was made for, by the tighter side.
  static double starScale(double screenWidth, double screenHeight);
  // Top-left corner of a body of `size` pixels at `phase` (0 to 100) of its
  // circle of `radius` round the middle of the bottom edge. `backwards`
  // bodies cross the sky from right to left.
  static orvane::Point bodyPosition(double phase, double offset, double radius, double size, double screenWidth,
                                    double screenHeight, bool backwards = false);
  // How far apart the cloud layers stand: fixed on the menu; in the game the
  // clouds sink as the player climbs (a missing height counts as 0).
  static double cloudBandFactor(bool menu, std::optional<double> playerY);
  // y of a cloud at `bandY` (0 to 100) within `layer` (0 farthest, 9 nearest).
  static double cloudDrawY(std::int32_t layer, double bandY, double bandFactor);
  // Pixels a cloud moves right in `timeDelta` seconds; near layers are faster.
  static double cloudDrift(std::int32_t layer, double xSpeed, double timeDelta);
  // The colour factors of the clouds: darker with the stars out, orange in
  // twilight.
  static Rgb cloudTint(double starOpacity, double twilight);
  // Whether the player stands deep enough for the sky to be blacked out.
  static bool coversUnderground(std::optional<double> playerY);

  WeatherAndTime* weatherAndTime;
  bool menu = false;
  std::shared_ptr<orvane::Entity> skyColorEntity;
  std::shared_ptr<orvane::Entity> starsEntity;
  std::shared_ptr<orvane::QuadPoolEntity> skyBackgroundEntity;
  // Ten layers, farthest first; each a string-keyed map of cloud records.
  std::vector<orvane::Value> clouds;

 private:
  // The height of the game's player, when there is a game with a player.
  static std::optional<double> playerY();
  // A cloud as it is born: opacity, speed, band place and shape are rolled.
  static orvane::Value newCloud(double x);
  // Puts a cloud into the layer under a key of its own.
  void addCloud(std::int32_t layer, orvane::Value cloud);
  void drawBodies(double screenWidth, double screenHeight);
  void runClouds(double screenWidth, double starOpacity, double twilight);
  void drawUndergroundCover(double screenWidth, double screenHeight);

  std::unique_ptr<WeatherAndTime> ownWeather_;
};

}  // namespace scenes
