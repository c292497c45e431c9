#pragma once

#include <memory>
#include <string>
#include <vector>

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

  WeatherAndTime* weatherAndTime;
  bool menu = false;
  std::shared_ptr<orvane::Entity> skyColorEntity;
  std::shared_ptr<orvane::Entity> starsEntity;
  std::shared_ptr<orvane::QuadPoolEntity> skyBackgroundEntity;
  // Ten layers, farthest first; each a string-keyed map of cloud records.
  std::vector<orvane::Value> clouds;

 private:
  std::unique_ptr<WeatherAndTime> ownWeather_;
};

}  // namespace scenes
