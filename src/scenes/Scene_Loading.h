#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "scenes/Scene_Base.h"

namespace orvane {
class QuadPoolEntity;
}

namespace scenes {

// Shown while a new world's first four regions are generated: one
// generation step a frame, a progress screen, and once the four regions are
// done the game scene is made and the world entered.
class Scene_Loading : public Scene_Base {
 public:
  using Scene_Base::Scene_Base;

  // The columns whose regions a new world starts with, in the order they
  // are generated.
  static constexpr std::array<std::int32_t, 4> kStartColumns{-300, -150, 0, 150};

  void init() override;
  void logic() override;

  std::shared_ptr<orvane::QuadPoolEntity> backgroundData;
  std::shared_ptr<orvane::QuadPoolEntity> screenData;
};

}  // namespace scenes
