// The game scene's frame: construction, the order of work in logic and
// render, the camera, the cursor mapping, loading around the view, the pause
// test and entering a new world.
#include "scenes/Scene_Game.h"

#include <algorithm>
#include <cmath>

#include "app/FloorInt.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "app/Textures.h"
#include "content/BlockInfo.h"
#include "content/Inventory.h"
#include "lighting/Lighting.h"
#include "mobs/MobPhysicsChar.h"
#include "orvane/Color.h"
#include "orvane/Entity.h"
#include "orvane/Geom.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Mathz.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "orvane/shader/BasicTexture.h"
#include "scenes/Scene_Loading.h"
#include "scenes/Scene_MainMenu.h"
#include "scenes/Scene_Sky.h"
#include "world/Region.h"
#include "world/World.h"

namespace scenes {
namespace {

constexpr std::int32_t kEscape = 27;
// Screen pixels of one block at zoom 1 are 16: 0.0625 blocks a pixel.
constexpr double kBlocksPerPixel = 0.0625;
constexpr std::int32_t kHotbarSlots = 10;

double screenW() { return Main::screenWidth; }
double screenH() { return Main::screenHeight; }

// The foreground target is cleared to nothing at all: fully transparent.
std::shared_ptr<orvane::Color> transparentBlack() { return std::make_shared<orvane::Color>(0u); }

}  // namespace

Scene_Game::Scene_Game(std::string sceneName, std::shared_ptr<orvane::Scene> scene, std::shared_ptr<World> world)
    : Scene_Base(std::move(sceneName), std::move(scene)), world(std::move(world)) {
  mobs::MobPhysicsChar::resetForNewPlay();
  Lighting::clearCache(this->world->gameTime);
  camX = -playerNumber("x");
  camY = -playerNumber("y");
  // What the open screen holds is the player's as much as the slots are: a
  // save while it is open keeps it with them.
  this->world->inHand = [this] {
    std::vector<Item> held = inCrafting;
    held.push_back(draggingItem.item);
    return held;
  };
}

Scene_Game::~Scene_Game() {
  if (world) world->inHand = nullptr;
}

double Scene_Game::playerNumber(std::string_view key) const { return world->mobs.get("char").get(key).toNumber(0); }

void Scene_Game::init() {
  Scene_Base::init();
  sky = Scene_Base::create<Scene_Sky>(std::string("menuSky"), scene, &world->weatherAndTime);
  sky->menu = false;
  addChildScene(sky);
  sky->reloadClouds();

  foregroundScene = std::make_shared<orvane::Scene>(scene->get_width(), scene->get_height());
  foregroundScene->setup2D(scene->get_width(), scene->get_height(), transparentBlack());
  foregroundEntity = std::make_shared<orvane::Entity>(std::vector<std::string>{}, orvane::Geom::createQuad(1, 1),
                                                      orvane::shader::BasicTexture::getShader());
  foregroundImage = std::make_shared<orvane::Image>();
  foregroundImage->fromScene(*foregroundScene);
  foregroundEntity->setTextureBuffer("texture", foregroundImage);
  foregroundEntity->isTransparent = true;
  foregroundEntity->layer = 12;

  const std::shared_ptr<orvane::Image>& atlas = Textures::textures;
  uiEntity = SW2Helpers::createQuadPoolEntity(atlas, 20);
  Lighting::init();
  objectEntity = SW2Helpers::createQuadPoolEntity(atlas, 14);
  objectEntity->forceNoCulling = true;
  blockSelectorEntityBG = SW2Helpers::createQuadPoolEntity(atlas, 11);
  blockSelectorEntity = SW2Helpers::createQuadPoolEntity(atlas, 13);
  draggerEntity = SW2Helpers::createQuadPoolEntity(atlas, 24);
  tooltipEntity = SW2Helpers::createQuadPoolEntity(atlas, 51);
  statsGraph = SW2Helpers::createQuadPoolEntity(atlas, 30);
  chunkGraph = SW2Helpers::createQuadPoolEntity(atlas, 30);
  pauseEntity = SW2Helpers::createQuadPoolEntity(atlas, 35);
  resize();
}

void Scene_Game::resize() {
  Scene_Base::resize();
  const double w = screenW(), h = screenH();
  foregroundScene->setup2D(Main::screenWidth, Main::screenHeight, transparentBlack());
  foregroundImage->fromScene(*foregroundScene);
  // Sampled upside down: render targets keep their rows bottom first.
  std::vector<double> clip{0, h, w, -h};
  foregroundEntity->setAttrib("texClip", orvane::Mathz::repeatArrayCopy(clip, 6));
  foregroundEntity->setUniform("texSize", {w, h});
  Inventory::calcInventorySlotCoords();
}

void Scene_Game::logic() {
  Scene_Base::logic();
  Main& main = *Main::Instance;

  if (initialLoadingWorld) {
    checkIfImportantChunksNeedToBeLoaded();
    if (loadingImportantChunks) return;
    initialLoadingWorld = false;
    screenZoom = getMouseZoom();
    mobs::MobPhysicsChar::endFallOnGround(world->mobs.get("char"), *world);
    // A kill may have left the player's place saved without the cells mined
    // around it: before the first step, so the log tells where play starts.
    playerPlaceChecked = placePlayerWhereItFits();
    if (world->playerUnplaced()) {
      ORVANE_LOG("Playing world " + world->saveName + ", the player not placed yet: it stands on top of column 0 once "
                 "region 0 is made");
    } else {
      ORVANE_LOG("Playing world " + world->saveName + ", the player at " +
                 orvane::Value(playerNumber("x")).toString() + ", " + orvane::Value(playerNumber("y")).toString());
    }
  } else if (!playerPlaceChecked) {
    playerPlaceChecked = placePlayerWhereItFits();
  }

  if (main.keyDown(kEscape) == 1) {
    if (currentInventory.type != INVENTORY_TYPE::CLOSED) {
      showInventory(INVENTORY_TYPE::CLOSED, "");
    } else {
      Scene_MainMenu::showMenuScreen("main");
      paused = !paused;
      // A failed save and quit is told until the game is paused anew.
      saveFailure.reset();
    }
  }

  if (!isPaused()) {
    world->gameTime += main.timeDelta;
    runTimeOfDay();
    runTimers();
  }

  if (!isPaused(true)) {
    mapCursor();
    hitTestInterface();
    interactWithBlocks();
  }

  runFrameTail();
}

void Scene_Game::hitTestInterface() {
  Main& main = *Main::Instance;
  const double mx = main.mouse.x, my = main.mouse.y, half = screenW() * 0.5;
  if (half - 160 < mx && mx < half + 160 && 0 < my && my < 32) {
    auto slot = static_cast<std::int32_t>(std::floor((mx - half + 160) * kBlocksPerPixel * 0.5));
    if (main.mouseDown() == 1) world->selectedInventoryItem = slot;
    if (slot >= 0 && static_cast<std::size_t>(slot) < world->inventory.size()) {
      tooltip = capFirst(BlockInfo::get(world->inventory[static_cast<std::size_t>(slot)].type).name());
    }
  }
  if (half - 208 < mx && mx < half - 176 && my < 32) {
    if (main.mouseDown() == 1) world->editLayer = world->editLayer == 1 ? 2 : 1;
    tooltip = Language::get(world->editLayer == 2 ? "SWITCH_TO_FOREGROUND" : "SWITCH_TO_BACKGROUND");
  }
}

void Scene_Game::runFrameTail() {
  Main& main = *Main::Instance;
  if (!world->toGenerate.empty()) {
    // The first queued region only: generation is spread over frames.
    std::int32_t rx = world->toGenerate.begin()->first;
    if (Region* region = world->getRegion(rx * 150.0)) region->generate();
  }
  world->runSaveCheck(main.timeDelta);
  if (draggingItem.item.count >= 1) main.cursor = orvane::platform::Cursor::None;
  if (main.mouseWheelDelta > 0) {
    world->selectedInventoryItem -= 1;
  } else if (main.mouseWheelDelta < 0) {
    world->selectedInventoryItem += 1;
  }
  if (world->selectedInventoryItem >= kHotbarSlots) world->selectedInventoryItem = 0;
  if (world->selectedInventoryItem < 0) world->selectedInventoryItem = kHotbarSlots - 1;
}

void Scene_Game::runTimeOfDay() {
  const double timeDelta = Main::Instance->timeDelta;
  WeatherAndTime& weather = world->weatherAndTime;
  const double before = weather.timeOfDay;
  weather.tickTimeOfDay(timeDelta);
  // 40 light buckets a day.
  if (std::floor(before / 2.5) != std::floor(weather.timeOfDay / 2.5)) world->resetLighting();
  weather.tickSkySpot(timeDelta);
}

void Scene_Game::render() {
  Scene_Base::render();
  if (initialLoadingWorld) return;
  uiEntity->clearPool();
  draggerEntity->clearPool();
  tooltipEntity->clearPool();
  renderWorld();
  Lighting::clearCacheIfDue(world->gameTime);

  if (!world->toGenerate.empty()) {
    std::string id = "genIcon" + std::to_string(Scene_Loading::genIconFrame(Main::Instance->lastTime));
    if (const std::shared_ptr<orvane::Rectangle>& icon = Textures::get(id)) {
      tempDrawRectangles[0] = *icon;
      draw(*uiEntity, tempDrawRectangles[0], 1, 0, 0, 1, screenW() - 29, screenH() - 29);
    }
  }

  if (!cinematic || currentInventory.type != INVENTORY_TYPE::CLOSED) renderGUI();
  // A tooltip lives for the frame that set it. One the HUD did not show (the
  // HUD hidden, or the game paused) would otherwise show in a later frame,
  // naming what the pointer has left meanwhile: whoever still hovers it sets
  // it again anyway.
  tooltip.clear();

  uiEntity->resetUnusedQuads();
  scene->draw(uiEntity);
  for (const auto& pool : {draggerEntity, tooltipEntity}) {
    pool->resetUnusedQuads();
    if (pool->numQuads >= 1) scene->draw(pool);
  }
  if (paused) renderPauseMenu();
  playReport.frame(*this);
}

double Scene_Game::getMouseZoom() const {
  const orvane::Point& mouse = Main::Instance->mouse;
  const double half = screenW() * 0.5;
  const double d = orvane::Mathz::distance(mouse.x - half, mouse.y - screenH() * 0.5);
  const double g = world->mobs.get("char").get("state").asString() == "sleeping" ? 0 : std::min(d / half, 1.0);
  return orvane::Mathz::clamp(0.25, 0.5, 1 - g) * 4;
}

void Scene_Game::checkIfImportantChunksNeedToBeLoaded() {
  const double centre = -std::ceil(camX);
  const double halfWidth = screenW() * kBlocksPerPixel * 0.5 / screenZoom;
  const double left = std::floor(centre - halfWidth) - 1;
  const double right = std::ceil(centre + halfWidth) + 1;
  loadingImportantChunks = false;
  world->readWaitingRegions(Main::Instance->lastTime);
  const std::int32_t nearFrom = floorInt(left / 150 - 1), nearTo = floorInt(right / 150 + 1);
  // Counted in 64 bits: at the edge of the 32-bit region range the last
  // index must not wrap.
  const std::int64_t to = floorInt(right / 150 + 2);
  for (std::int64_t rx = floorInt(left / 150 - 2); rx <= to; ++rx) {
    const double column = static_cast<double>(rx) * 150.0;
    Region* region = world->getRegion(column);
    if (!region) continue;
    if (region->isLoaded && !world->generatedAt(floorInt(column))) {
      world->toGenerate.set(static_cast<std::int32_t>(rx), true);
    }
    if (!region->isLoaded && rx >= nearFrom && rx <= nearTo) loadingImportantChunks = true;
  }
}

bool Scene_Game::onScreen(double x, double y, double margin) const {
  const double w = screenW(), h = screenH();
  const double sx = camX * 16 + x * 16 + w * 0.5 / screenZoom;
  const double sy = camY * 16 + y * 16 + h * 0.5 / screenZoom;
  return -margin < sx && sx < w + margin && -margin < sy && sy < h + margin;
}

void Scene_Game::enterWorld(bool skip, std::optional<double> x, std::optional<double> y) {
  const double column = x.value_or(50);
  if (skip) return;
  orvane::Value player = world->mobs.get("char");
  player.set("x", column + 0.5);
  if (!y) {
    const double height = world->getFGHeight(static_cast<std::int32_t>(column)).value_or(0);
    player.set("y", height);
    world->setSpawnSpot(orvane::Point(column, height));
  } else {
    player.set("y", *y);
    world->setSpawnSpot(orvane::Point(column, *y));
  }
  camX = -playerNumber("x");
  camY = -playerNumber("y");
  // Written at once: it unloads every region, and a region whose file then
  // failed in the background would be gone, read again from the file as it
  // stood before (or made anew, for one that had none). Entering holds no
  // frame of play.
  world->saveAll();
}

std::array<std::int32_t, 2> Scene_Game::cellUnderPointer() const {
  const orvane::Point& mouse = Main::Instance->mouse;
  return {floorInt((mouse.x - screenW() * 0.5) / screenZoom * kBlocksPerPixel - camX),
          floorInt(-camY - (mouse.y - screenH() * 0.5) / screenZoom * kBlocksPerPixel)};
}

std::array<std::int32_t, 2> Scene_Game::playerCell() const {
  return {floorInt(playerNumber("x")), ceilInt(playerNumber("y"))};
}

void Scene_Game::mapCursor() {
  const auto [column, row] = cellUnderPointer();
  mouseOverX = column;
  mouseOverY = row;
  mouseFG = world->getFG(mouseOverX, mouseOverY).name();
  mouseBG = world->getBG(mouseOverX, mouseOverY).name();
  const auto [playerColumn, playerRow] = playerCell();
  distX = mouseOverX - playerColumn;
  distY = mouseOverY - playerRow - 1;
}

bool Scene_Game::isPaused(bool includeInventory) const {
  if (paused || loadingImportantChunks) return true;
  return includeInventory && currentInventory.type != INVENTORY_TYPE::CLOSED;
}

}  // namespace scenes
