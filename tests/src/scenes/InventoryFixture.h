#pragma once

// A game scene over a world in memory, as its HUD and inventory code see it:
// a game root with the input state pinned, a 900 by 360 target scene, a
// stand-in atlas whose every texture starts at a place of its own, the pools
// the scene's init makes, and a font for text. No GL.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Fonts.h"
#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "app/TextCache.h"
#include "app/Textures.h"
#include "content/Inventory.h"
#include "orvane/AssetManager.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/Image.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "scenes/Scene_Game.h"
#include "src/app/TexturesFixture.h"
#include "src/world/WorldFixture.h"

namespace game_fixture {

constexpr std::int32_t kLeftShift = 0x400000E1;

// Texture id and size; each gets the clip position (0, 2 × its row).
struct StandInTexture {
  const char* id;
  double width, height;
};

inline const std::vector<StandInTexture>& standInTextures() {
  static const std::vector<StandInTexture> textures = {
      {"missing", 16, 16},          {"stone", 16, 16},           {"dirt", 16, 16},
      {"wool", 16, 16},             {"pickaxe_iron", 16, 16},    {"heartFull", 11, 11},
      {"heartHalf", 11, 11},        {"heartEmpty", 11, 11},      {"airFull", 11, 11},
      {"airHalf", 11, 11},          {"airEmpty", 11, 11},        {"editFG", 24, 24},
      {"editBG", 24, 24},           {"collapseUp", 16, 16},      {"collapseDown", 16, 16},
      {"inventoryGraphic", 330, 133}, {"inventoryBox1", 31, 33}, {"inventoryBox2", 31, 33},
      {"transparentInventoryBlock", 1, 1}, {"itemBarGrey", 26, 4}, {"itemBarGreen", 26, 4},
      {"craftingBG", 255, 80},      {"chestBG", 330, 68},        {"campfireBG", 103, 120},
      {"coal", 16, 16},             {"rock_drop", 16, 16},       {"chest", 16, 16},
  };
  return textures;
}

// What one used slot of a pool shows.
struct Quad {
  std::string texture;        // the stand-in id whose clip it starts at; "" for none
  std::array<double, 4> box;  // left, top, right, bottom
  std::array<double, 4> clip;
  std::array<double, 4> color;
  std::array<double, 4> offset;
};

inline std::vector<Quad> quadsOf(const orvane::QuadPoolEntity& pool) {
  std::map<std::pair<double, double>, std::string> byClip;
  for (const auto& [id, rect] : Textures::blockTextureMap) byClip[{rect->x, rect->y}] = id;
  std::vector<Quad> quads;
  const double* vertices = pool.mesh->getVertices()->data();
  const double* clip = pool.clip->data();
  const double* color = pool.getAttrib("color")->value->data();
  const double* offset = pool.getAttrib("colorOffset")->value->data();
  for (std::int32_t i = 0; i < pool.size; ++i) {
    if (pool.isUnused(i)) continue;
    const double* v = vertices + i * 18;
    const double* c = clip + i * 24;
    auto found = byClip.find({c[0], c[1]});
    quads.push_back({found == byClip.end() ? "" : found->second,
                     {v[0], v[1], v[15], v[16]},
                     {c[0], c[1], c[2], c[3]},
                     {color[i * 24], color[i * 24 + 1], color[i * 24 + 2], color[i * 24 + 3]},
                     {offset[i * 24], offset[i * 24 + 1], offset[i * 24 + 2], offset[i * 24 + 3]}});
  }
  return quads;
}

inline std::vector<Quad> quadsShowing(const orvane::QuadPoolEntity& pool, const std::string& texture) {
  std::vector<Quad> found;
  for (const Quad& quad : quadsOf(pool)) {
    if (quad.texture == texture) found.push_back(quad);
  }
  return found;
}

// Checks that the pool shows the texture exactly once with its top-left
// corner at (x, y).
inline void expectOneAt(const orvane::QuadPoolEntity& pool, const std::string& texture, double x, double y,
                        const std::string& what = "") {
  auto found = quadsShowing(pool, texture);
  ASSERT_EQ(found.size(), 1u) << texture << " " << what;
  EXPECT_EQ(found[0].box[0], x) << texture << " " << what;
  EXPECT_EQ(found[0].box[1], y) << texture << " " << what;
}

}  // namespace game_fixture

class InventorySceneTest : public WorldTestBase {
 protected:
  void SetUp() override {
    WorldTestBase::SetUp();
    textures_fixture::resetTextures();
    savedWidth_ = Main::screenWidth;
    savedHeight_ = Main::screenHeight;
    Main::screenWidth = 900;
    Main::screenHeight = 360;
    main.tick = 100;
    main.timeDelta = 1.0 / 60;
    main.performCount = 2;
    Textures::textures = std::make_shared<orvane::Image>(1024, 1024);
    double row = 0;
    for (const auto& texture : game_fixture::standInTextures()) {
      Textures::blockTextureMap[texture.id] =
          std::make_shared<orvane::Rectangle>(0, 2 * row++, texture.width, texture.height);
    }
    savedImages_ = orvane::AssetManager::images;
    orvane::AssetManager::images["font_jagged_dreams"] = std::make_shared<orvane::Image>(512, 462, 0xFFFFFFFFu);
    Fonts::jaggedDreams.reset();
    TextCache::entityCache.clear();
    Inventory::calcInventorySlotCoords();

    world->getRegion(0);
    setPlayer(500, 300);
    game = std::make_shared<scenes::Scene_Game>("game", target, world);
    // What the scene's init makes, on the atlas.
    game->uiEntity = SW2Helpers::createQuadPoolEntity(Textures::textures, 20);
    game->objectEntity = SW2Helpers::createQuadPoolEntity(Textures::textures, 14);
    game->draggerEntity = SW2Helpers::createQuadPoolEntity(Textures::textures, 24);
    game->tooltipEntity = SW2Helpers::createQuadPoolEntity(Textures::textures, 51);
    game->statsGraph = SW2Helpers::createQuadPoolEntity(Textures::textures, 30);
    game->chunkGraph = SW2Helpers::createQuadPoolEntity(Textures::textures, 30);
    game->loadingImportantChunks = false;
  }
  void TearDown() override {
    game.reset();
    TextCache::entityCache.clear();
    Fonts::jaggedDreams.reset();
    orvane::AssetManager::images = savedImages_;
    textures_fixture::resetTextures();
    Main::screenWidth = savedWidth_;
    Main::screenHeight = savedHeight_;
    WorldTestBase::TearDown();
  }

  void setPlayer(double x, double y) {
    orvane::Value player = world->mobs.get("char");
    player.set("x", x);
    player.set("y", y);
  }
  // The input of the frames to come: the pointer, and which buttons go down
  // in each frame (every frame a new press) until pressed otherwise.
  void pointAt(double x, double y) { main.mouse.set(x, y); }
  void press(bool left, bool right = false, bool shift = false) {
    left_ = left;
    right_ = right;
    shift_ = shift;
    applyInput();
  }
  // The next frame: the pools emptied as the scene's render does.
  void nextFrame() {
    ++main.tick;
    applyInput();
    game->uiEntity->clearPool();
    game->draggerEntity->clearPool();
    game->tooltipEntity->clearPool();
    target->renderQueue.clear();
  }
  // The text entity drawn under the cache key "t_" + text + suffix, if any.
  std::shared_ptr<orvane::BitmapFontEntity> text(const std::string& shown, const std::string& suffix = "") const {
    auto found = TextCache::entityCache.find("t_" + shown + suffix);
    return found == TextCache::entityCache.end() ? nullptr : found->second.entity;
  }
  bool queued(const std::shared_ptr<orvane::Entity>& entity) const {
    for (const auto& e : target->renderQueue) {
      if (e == entity) return true;
    }
    return false;
  }

  Main main;
  std::shared_ptr<orvane::Scene> target = std::make_shared<orvane::Scene>(900, 360);
  std::shared_ptr<scenes::Scene_Game> game;

 private:
  void applyInput() {
    main.mouseButtonsDown[0] = left_ ? static_cast<std::int32_t>(main.tick) : -1;
    main.mouseButtonsDown[2] = right_ ? static_cast<std::int32_t>(main.tick) : -1;
    if (shift_) {
      main.isDown[game_fixture::kLeftShift] = main.tick;
    } else {
      main.isDown.erase(game_fixture::kLeftShift);
    }
  }

  bool left_ = false, right_ = false, shift_ = false;
  std::int32_t savedWidth_ = 0, savedHeight_ = 0;
  std::map<std::string, std::shared_ptr<orvane::Image>> savedImages_;
};
