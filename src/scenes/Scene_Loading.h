#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "scenes/Scene_Base.h"

class World;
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

  // Which of the four start columns is generated next (0 to 3); none once
  // all four are.
  static std::optional<std::size_t> nextRegion(const World& world);
  // The percentage shown while the q-th region stands at genStage: each
  // region is a quarter, full from stage 14 on.
  static std::int32_t progress(double genStage, std::size_t q);
  // 1 to 4, the frame of the turning save icon at the clock's milliseconds,
  // changing every 0.4 s.
  static std::int32_t genIconFrame(double lastTime);

  std::shared_ptr<orvane::QuadPoolEntity> backgroundData;
  std::shared_ptr<orvane::QuadPoolEntity> screenData;

 private:
  // Generates one step and answers the text shown for the progress.
  std::string advance(World& world);
  void drawBackground(double w, double h);
};

}  // namespace scenes
