#pragma once

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Language.h"
#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "app/Textures.h"
#include "content/BlockInfo.h"
#include "content/ObjectInfo.h"
#include "lighting/Lighting.h"
#include "orvane/Color.h"
#include "orvane/Entity.h"
#include "orvane/Geom.h"
#include "orvane/Image.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "orvane/shader/BasicTexture.h"
#include "scenes/Scene_Game.h"

// What the world pass's benchmarks share: the content tables and the atlas's
// entries (nothing drawn into it), and a game scene with the render targets
// and quad pools its set-up would make, without the sky and the interface.

inline void loadBenchTables() {
  Language::loadEnglish();
  BlockInfo::initBlockData();
  ObjectInfo::initObjectData();
  std::ifstream in(std::string(STONEWICK_SOURCE_DIR) + "/assets/images/textures.json");
  Textures::texturePackJson = nlohmann::ordered_json::parse(in);
  Textures::placeTextures();
}

// The game root named like the game (so that stores stay in the storage
// folder), with the window's size and the frame's time and fixed steps.
inline void setUpBenchGameRoot(Main& main, int width, int height, double timeDelta, int performCount) {
  main.setMeta("company", "Quenbrook");
  main.setMeta("file", "Stonewick 2");
  Main::screenWidth = width;
  Main::screenHeight = height;
  main.timeDelta = timeDelta;
  main.performCount = performCount;
}

// The atlas image and the lighting atlas made for a run, then the scene on
// the world, drawing into `target` at the screen's size.
inline std::shared_ptr<scenes::Scene_Game> makeBenchGameScene(const std::shared_ptr<World>& world,
                                                              std::shared_ptr<orvane::Scene>& target) {
  Textures::textures = std::make_shared<orvane::Image>(Textures::kAtlasSize, Textures::kAtlasSize, 0xFFFFFFFFu);
  Lighting::init();
  target = std::make_shared<orvane::Scene>(1, 1);
  target->setup2D(Main::screenWidth, Main::screenHeight, orvane::Color(0xFF011F2Du));
  auto game = std::make_shared<scenes::Scene_Game>("game", target, world);
  game->foregroundScene = std::make_shared<orvane::Scene>(1, 1);
  game->foregroundScene->setup2D(Main::screenWidth, Main::screenHeight, orvane::Color(0u));
  game->foregroundImage = std::make_shared<orvane::Image>();
  game->foregroundImage->fromScene(*game->foregroundScene);
  game->foregroundEntity = std::make_shared<orvane::Entity>(
      std::vector<std::string>{}, orvane::Geom::createQuad(1, 1), orvane::shader::BasicTexture::getShader());
  game->foregroundEntity->setTextureBuffer("texture", game->foregroundImage);
  game->foregroundEntity->isTransparent = true;
  game->foregroundEntity->layer = 12;
  game->objectEntity = SW2Helpers::createQuadPoolEntity(Textures::textures, 14);
  game->blockSelectorEntityBG = SW2Helpers::createQuadPoolEntity(Textures::textures, 11);
  game->blockSelectorEntity = SW2Helpers::createQuadPoolEntity(Textures::textures, 13);
  game->initialLoadingWorld = false;
  game->loadingImportantChunks = false;
  return game;
}

// One frame of the world pass as the game root runs it, the clocks moved on
// by the frame's time.
inline void benchWorldPassFrame(Main& main, orvane::Scene& target, scenes::Scene_Game& game) {
  ++main.tick;
  main.lastTime += main.timeDelta * 1000;
  target.clear();
  game.renderWorld();
  target.render();
}

// What the run made for the scene goes with it.
inline void dropBenchGameScene(std::shared_ptr<scenes::Scene_Game>& game) {
  game.reset();
  Lighting::entity.reset();
  Textures::textures.reset();
}
