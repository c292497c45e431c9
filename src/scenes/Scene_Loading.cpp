/*
 * Shows the loading screen while the start regions of the current world are generated, one step
 * per frame, and then starts play. Each `logic` call clears both quad pools, draws the background
 * and the texts, and calls `advance`. `advance` finds the first start column whose region is not
 * yet generated, steps that region's generation and returns a percentage. Once every column is
 * done, it enters the game. `init` must run before `logic`, because `logic` draws into the two
 * pools that `init` creates.
 */
#include "scenes/Scene_Loading.h"

#include <algorithm>
#include <cmath>

#include "app/Language.h"
#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "app/Textures.h"
#include "orvane/AssetManager.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Mathz.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "scenes/Scene_Game.h"
#include "world/Region.h"
#include "world/World.h"

namespace scenes {

void Scene_Loading::init() {
  Scene_Base::init();
  backgroundData = SW2Helpers::createQuadPoolEntity(orvane::AssetManager::getImage("loading_bg"), 10);
  screenData = SW2Helpers::createQuadPoolEntity(Textures::textures, 20);
}

// Returns the index of the first start column not yet generated, or nothing once all are.
std::optional<std::size_t> Scene_Loading::nextRegion(const World& world) {
  for (std::size_t q = 0; q < kStartColumns.size(); ++q) {
    if (!world.generatedAt(kStartColumns[q])) return q;
  }
  return std::nullopt;
}

// Each start column is worth 25 points: column q adds 25·q, and its own stage counts up to 14.
// Example: stage 7 at q=1 gives floor(0.5·25 + 25) = 37.
std::int32_t Scene_Loading::progress(double genStage, std::size_t q) {
  return static_cast<std::int32_t>(std::floor(std::min(genStage / 14, 1.0) * 25 + 25.0 * static_cast<double>(q)));
}

// The frame advances every 400 milliseconds and cycles through 1 to 4. Example: lastTime 1000
// gives floor(2.5) = 2, then mod 4 = 2, plus 1 = 3.
std::int32_t Scene_Loading::genIconFrame(double lastTime) {
  return static_cast<std::int32_t>(orvane::Mathz::modulus(std::floor(lastTime * 50 / 1000 / 20), 4)) + 1;
}

void Scene_Loading::logic() {
  Scene_Base::logic();
  const double w = Main::screenWidth, h = Main::screenHeight;
  backgroundData->clearPool();
  screenData->clearPool();
  drawBackground(w, h);
  drawString(Language::get("GENERATING") + "...", w * 0.5 + 10, h * 0.5 - 20, 40, *scene, 1, 0xFFFFFF, 0, 0u, 0, w);

  std::shared_ptr<World> world = World::currentGame;
  if (world) {
    drawString(advance(*world), w * 0.5 - 60, h * 0.5 - 25, 50, *scene, 1, 0x77FFFF, 0, 0u, 2, 50);
  }

  std::string icon = "genIcon" + std::to_string(genIconFrame(Main::Instance->lastTime));
  if (const std::shared_ptr<orvane::Rectangle>& clip = Textures::get(icon)) {
    draw(*screenData, *clip, 1, 0, 0, 1, w * 0.5 - 170, h * 0.5 + 90);
  }
  drawString(Language::get("SAVE_WARNING"), w * 0.5 - 130, h * 0.5 + 90, 20, *scene, 1, 0xFFFFFF, 0, 0u, 0, w);

  scene->draw(backgroundData);
  scene->draw(screenData);
  backgroundData->resetUnusedQuads();
  screenData->resetUnusedQuads();
  scene->render();
}

void Scene_Loading::drawBackground(double w, double h) {
  fillRect(*backgroundData, orvane::Rectangle(0, 0, w, h), 0xFF000000u);
  // Scaled so that 100 of its pixels span the screen's height.
  if (std::shared_ptr<orvane::Image> picture = orvane::AssetManager::getImage("loading_bg")) {
    tempDrawRectangles[0] = orvane::Rectangle(0, 0, picture->width, picture->height);
    draw(*backgroundData, tempDrawRectangles[0], h / 100, 0, 0, h / 100, 0, 0);
  }
  // These bands are filled after the picture, so they lie over its top and bottom 61 pixels.
  fillRect(*backgroundData, orvane::Rectangle(0, 0, w, 61), 0xFF000000u);
  fillRect(*backgroundData, orvane::Rectangle(0, h - 61, w, 61), 0xFF000000u);
}

std::string Scene_Loading::advance(World& world) {
  if (std::optional<std::size_t> q = nextRegion(world)) {
    world.readWaitingRegions(Main::Instance->lastTime);
    const double column = kStartColumns[*q];
    if (Region* region = world.getRegion(column)) region->generate();
    // The region is looked up again after generating. Without one, the stage counts as 1.
    Region* region = world.getRegion(column);
    return std::to_string(progress(region ? region->genStage : 1.0, *q)) + "%";
  }
  Main& main = *Main::Instance;
  // Reached only when every start column is generated.
  if (auto game = main.playWorld(scene, World::currentGame)) game->enterWorld(false, 0.0, std::nullopt);
  return "OMG";
}

}  // namespace scenes
