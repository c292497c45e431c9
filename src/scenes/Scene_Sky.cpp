#include "scenes/Scene_Sky.h"

#include "orvane/Entity.h"
#include "orvane/QuadPoolEntity.h"

namespace scenes {

Scene_Sky::Scene_Sky(std::string sceneName, std::shared_ptr<orvane::Scene> scene, WeatherAndTime* weather)
    : Scene_Base(std::move(sceneName), std::move(scene)), weatherAndTime(weather) {
  if (!weatherAndTime) {
    ownWeather_ = std::make_unique<WeatherAndTime>();
    weatherAndTime = ownWeather_.get();
  }
}

Scene_Sky::~Scene_Sky() = default;

void Scene_Sky::init() { Scene_Base::init(); }
void Scene_Sky::logic() { Scene_Base::logic(); }
void Scene_Sky::resize() { Scene_Base::resize(); }
void Scene_Sky::reloadClouds() { clouds.assign(10, orvane::Value::map()); }

}  // namespace scenes
