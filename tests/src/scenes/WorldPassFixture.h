#pragma once

// A game scene over a small world, driven in scripted frames: the game root
// with a pinned step count, frame time and clock; the atlas's entries laid
// out (nothing drawn into it, so no GL); the lighting atlas; the quad pools
// and the foreground target of the world pass set up as the scene's own
// set-up makes them, without running it (it needs GL and the sky). The
// world has a stone floor under rows 190 to 199 around column 20, the player
// stands on it at (20.5, 200) and the camera looks at the player.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GlobalSave.h"
#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "app/Textures.h"
#include "lighting/Lighting.h"
#include "orvane/Color.h"
#include "orvane/Entity.h"
#include "orvane/Geom.h"
#include "orvane/Image.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "orvane/shader/BasicTexture.h"
#include "scenes/Scene_Game.h"
#include "src/world/WorldFixture.h"

class GameSceneTestBase : public WorldTestBase {
 protected:
  static constexpr double kPlayerX = 20.5;
  static constexpr double kPlayerY = 200;

  void SetUp() override {
    // The game root is the running application now: named like the game, so
    // that stores stay in the test's storage folder.
    main.setMeta("company", "Quenbrook");
    main.setMeta("file", "Stonewick 2");
    WorldTestBase::SetUp();
    World::currentGame = world;
    Main::screenWidth = 900;
    Main::screenHeight = 360;
    GlobalSave::particleQuality = 10;
    main.performCount = 1;
    main.timeDelta = 1.0 / 120;
    main.lastTime = 1000;

    std::ifstream in(std::string(STONEWICK_SOURCE_DIR) + "/assets/images/textures.json");
    Textures::texturePackJson = nlohmann::ordered_json::parse(in);
    Textures::placeTextures();
    Textures::textures = std::make_shared<orvane::Image>(Textures::kAtlasSize, Textures::kAtlasSize);
    Lighting::init();
    Lighting::currentIndex = 0;
    Lighting::lightingCache.clear();
    world->weatherAndTime.timeOfDay = 25;

    for (int x = 0; x <= 40; ++x) {
      for (int y = 190; y <= 199; ++y) world->setFG(x, y, "stone", false);
    }
    world->mobs.get("char").set("x", kPlayerX);
    world->mobs.get("char").set("y", kPlayerY);

    target = std::make_shared<orvane::Scene>(Main::screenWidth, Main::screenHeight);
    game = std::make_shared<scenes::Scene_Game>("game", target, world);
    setUpDrawing(*game);
    game->camX = -kPlayerX;
    game->camY = -kPlayerY;
    game->initialLoadingWorld = false;
    game->playerPlaceChecked = true;
    game->loadingImportantChunks = false;
    game->stepWatcher = [this](const std::string& kind, const std::string& id) { ++steps[kind + ":" + id]; };
  }

  void TearDown() override {
    game.reset();
    Lighting::entity.reset();
    Textures::blockTextureMap.clear();
    Textures::texturesUnoccupied.clear();
    Textures::texturePackJson = nullptr;
    Textures::textures.reset();
    Main::screenWidth = 0;
    Main::screenHeight = 0;
    GlobalSave::particleQuality = 10;
    World::currentGame.reset();
    WorldTestBase::TearDown();
  }

  // The members the scene's set-up gives the world pass.
  static void setUpDrawing(scenes::Scene_Game& scene) {
    scene.foregroundScene = std::make_shared<orvane::Scene>(1, 1);
    scene.foregroundScene->setup2D(Main::screenWidth, Main::screenHeight, orvane::Color(0u));
    scene.foregroundEntity = std::make_shared<orvane::Entity>(
        std::vector<std::string>{}, orvane::Geom::createQuad(1, 1), orvane::shader::BasicTexture::getShader());
    scene.foregroundEntity->isTransparent = true;
    scene.foregroundEntity->layer = 12;
    scene.objectEntity = SW2Helpers::createQuadPoolEntity(Textures::textures, 14);
    scene.objectEntity->forceNoCulling = true;
    scene.blockSelectorEntityBG = SW2Helpers::createQuadPoolEntity(Textures::textures, 11);
    scene.blockSelectorEntity = SW2Helpers::createQuadPoolEntity(Textures::textures, 13);
  }

  // One frame of the world pass: the engine's frame count moves on, the
  // pools and the step counts start afresh.
  void frame() {
    ++main.tick;
    steps.clear();
    game->visitWorld();
  }
  int stepsOf(const std::string& kind, const std::string& id) const {
    auto found = steps.find(kind + ":" + id);
    return found == steps.end() ? 0 : found->second;
  }

  // The atlas region of a texture as {x, y, width, height}.
  static std::vector<double> region(const std::string& id) {
    const orvane::Rectangle& r = *Textures::get(id);
    return {r.x, r.y, r.get_width(), r.get_height()};
  }
  // The clip {x, y, width, height} of each quad in use, in slot order.
  static std::vector<std::vector<double>> clips(const orvane::QuadPoolEntity& pool) {
    std::vector<std::vector<double>> result;
    for (std::int32_t i = 0; i < pool.size; ++i) {
      if (pool.isUnused(i)) continue;
      auto at = pool.clip->begin() + i * 24;
      result.emplace_back(at, at + 4);
    }
    return result;
  }
  bool drew(const std::string& texture) const {
    for (const auto& clip : clips(*game->objectEntity)) {
      if (clip == region(texture)) return true;
    }
    return false;
  }
  // The first corner (x, y) of quad i: the sprite's top-left corner.
  static std::vector<double> corner(orvane::QuadPoolEntity& pool, std::int32_t i) {
    const auto& vertices = *pool.mesh->getVertices();
    return {vertices[static_cast<std::size_t>(i) * 18], vertices[static_cast<std::size_t>(i) * 18 + 1]};
  }
  static bool queued(const orvane::Scene& scene, const std::shared_ptr<orvane::Entity>& entity) {
    for (const auto& e : scene.renderQueue) {
      if (e == entity) return true;
    }
    return false;
  }

  Main main;
  std::shared_ptr<orvane::Scene> target;
  std::shared_ptr<scenes::Scene_Game> game;
  std::map<std::string, int> steps;
};
