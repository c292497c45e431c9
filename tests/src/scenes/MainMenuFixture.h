#pragma once

// The main menu of a started game in scripted frames: the game root with a
// fake window, the built-in atlas laid out (nothing drawn into it), English
// texts, no world, and the menu's shared statics back at their start before
// and after each test. The pointer and the left button go through the game
// root as the platform would deliver them.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GlobalSave.h"
#include "app/TextCache.h"
#include "app/Textures.h"
#include "app/UI.h"
#include "app/WebAddresses.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/Image.h"
#include "orvane/InputField.h"
#include "orvane/QuadPoolEntity.h"
#include "scenes/Scene_MainMenu.h"
#include "src/scenes/GameSceneFixture.h"

namespace menu_fixture {

// The menu's statics as a run starts.
inline void resetMenuStatics() {
  using scenes::Scene_MainMenu;
  Scene_MainMenu::menuFrame = "main";
  Scene_MainMenu::nextMenu.clear();
  Scene_MainMenu::menuTimer = 0;
  Scene_MainMenu::mouseButtonStates = {};
  Scene_MainMenu::buttonSoundPause = -1;
  for (auto& [id, record] : Scene_MainMenu::fields) record.input->set_focused(false);
  Scene_MainMenu::fields.clear();
  Scene_MainMenu::newsRequestSent = false;
  UI::selectedGUI.clear();
  UI::selectedGUIOffset = 0;
  WebAddresses::newsServer.clear();
  for (auto& [id, page] : WebAddresses::socialPages) page.clear();
}

// What one slot of a pool shows.
struct Quad {
  std::string texture;           // the atlas id of its clip, "" for none
  std::array<double, 4> box;     // left, top, right, bottom
  std::array<double, 4> clip;    // x, y, width, height in the atlas
};

}  // namespace menu_fixture

template <class Base>
class MainMenuTestOf : public GameSceneTestOf<Base> {
 protected:
  using Menu = scenes::Scene_MainMenu;

  void SetUp() override {
    GameSceneTestOf<Base>::SetUp();
    // Only the menu starts worlds here.
    this->world->close();
    this->world.reset();
    World::currentGame.reset();
    GlobalSave::loadSettings();
    std::ifstream in(std::string(STONEWICK_SOURCE_DIR) + "/assets/images/textures.json");
    Textures::texturePackJson = nlohmann::ordered_json::parse(in);
    Textures::placeTextures();
    savedAtlas_ = Textures::textures;
    Textures::textures = std::make_shared<orvane::Image>(1024, 1024);
    orvane::AssetManager::images["header"] = std::make_shared<orvane::Image>(720, 100);
    menu_fixture::resetMenuStatics();
  }
  void TearDown() override {
    this->main.mainMenuScene.reset();
    menu_.reset();
    menu_fixture::resetMenuStatics();
    Textures::blockTextureMap.clear();
    Textures::texturesUnoccupied.clear();
    Textures::texturePackJson = nullptr;
    Textures::textures = savedAtlas_;
    GameSceneTestOf<Base>::TearDown();
  }

  // The menu as the game root makes it at start, current.
  Menu& menu() {
    if (!menu_) {
      menu_ = scenes::Scene_Base::create<Menu>("mainMenu", this->main.scene);
      this->main.mainMenuScene = menu_;
      this->main.currentScene = menu_;
    }
    return *menu_;
  }
  std::shared_ptr<Menu> menuObject() { return menu_; }

  void pressAt(double x, double y) { this->main.onMouseDown(x, y, 0); }
  void releaseAt(double x, double y) { this->main.onMouseUp(x, y, 0); }

  // The used slots of a pool, in slot order.
  static std::vector<menu_fixture::Quad> quads(orvane::QuadPoolEntity& pool) {
    std::vector<menu_fixture::Quad> found;
    const auto& vertices = *pool.mesh->getVertices();
    const auto& clips = *pool.clip;
    for (std::int32_t slot = 0; slot < pool.size; ++slot) {
      if (pool.isUnused(slot)) continue;
      const auto v = static_cast<std::size_t>(slot) * 18, c = static_cast<std::size_t>(slot) * 24;
      menu_fixture::Quad quad;
      quad.box = {vertices[v], vertices[v + 1], vertices[v + 15], vertices[v + 16]};
      quad.clip = {clips[c], clips[c + 1], clips[c + 2], clips[c + 3]};
      quad.texture = textureAt(quad.clip[0], quad.clip[1]);
      found.push_back(quad);
    }
    return found;
  }
  // The atlas id whose region starts at (x, y).
  static std::string textureAt(double x, double y) {
    for (const auto& [id, region] : Textures::blockTextureMap) {
      if (region && region->x == x && region->y == y) return id;
    }
    return "";
  }
  // The quads of the pool that show one of the ids.
  static std::vector<menu_fixture::Quad> quadsOf(orvane::QuadPoolEntity& pool, std::vector<std::string> ids) {
    std::vector<menu_fixture::Quad> found;
    for (const auto& quad : quads(pool)) {
      for (const std::string& id : ids) {
        if (quad.texture == id) found.push_back(quad);
      }
    }
    return found;
  }

  // The cached text entity drawn with drawString under its key, or null.
  static std::shared_ptr<orvane::BitmapFontEntity> text(const std::string& shown, const std::string& keySuffix = "") {
    auto found = TextCache::entityCache.find("t_" + shown + keySuffix);
    return found == TextCache::entityCache.end() ? nullptr : found->second.entity;
  }
  // Whether the text was drawn in the last frame (its cache entry renewed).
  static bool drawnLastFrame(const std::string& shown, const std::string& keySuffix = "") {
    auto found = TextCache::entityCache.find("t_" + shown + keySuffix);
    return found != TextCache::entityCache.end() && found->second.expires == 9;
  }

 private:
  std::shared_ptr<Menu> menu_;
  std::shared_ptr<orvane::Image> savedAtlas_;
};

using MainMenuTest = MainMenuTestOf<::testing::Test>;
