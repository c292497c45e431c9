#pragma once

// The inventory screens' scene (InventoryFixture.h) with the textures of the
// screens' own panels in the stand-in atlas, their language texts, the
// recipe table built, and open-screen frames driven by the pinned input. The
// recipe table and the creative list are tables of the whole program: a test
// may replace them, and they are put back after it.

#include <memory>
#include <string>
#include <vector>

#include "app/Language.h"
#include "content/BlockInfo.h"
#include "content/CraftingRecipes.h"
#include "orvane/Log.h"
#include "src/scenes/InventoryFixture.h"

class PanelSceneTest : public InventorySceneTest {
 protected:
  static constexpr double W = 900;

  // Named like the game before the world and its stores are made, so that
  // what a save writes lands in the test's storage folder.
  PanelSceneTest() {
    main.setMeta("company", "Quenbrook");
    main.setMeta("file", "Stonewick 2");
  }

  void SetUp() override {
    InventorySceneTest::SetUp();
    static const game_fixture::StandInTexture panelTextures[] = {
        {"creativeInventory", 330, 100}, {"trashOpen", 16, 26},     {"trashClosed", 16, 26},
        {"arrowLeftLong", 32, 16},       {"arrowRightLong", 32, 16}, {"itemBarRed", 26, 4},
        {"iron_ore", 16, 16},            {"stone_bricks", 16, 16},  {"stone_bricks_x", 16, 16},
    };
    auto row = static_cast<double>(game_fixture::standInTextures().size());
    for (const auto& texture : panelTextures) {
      Textures::blockTextureMap[texture.id] =
          std::make_shared<orvane::Rectangle>(0, 2 * row++, texture.width, texture.height);
    }
    for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
             {"CRAFTING", "crafting"},
             {"CHEST_STORAGE", "chest storage"},
             {"COOKING", "cooking"},
             {"CRAFT_SLOT", "Place items to craft"},
             {"NO_RECIPES", "These items do not craft into anything"},
             {"COOK_SLOT", "Place items to cook"},
             {"FUEL_SLOT", "Place fuel to cook"}}) {
      Language::strings[key] = text;
    }
    CraftingRecipes::initRecipes();
    savedCreative_ = BlockInfo::creativeInventory;
    pointAt(0, 0);
    press(false);
  }
  void TearDown() override {
    CraftingRecipes::initRecipes();
    BlockInfo::creativeInventory = savedCreative_;
    InventorySceneTest::TearDown();
  }

  // Opens a screen as a finished slide-in with the button already released.
  void open(scenes::INVENTORY_TYPE type, const std::string& id = "") {
    game->currentInventory = {scenes::INVENTORY_TYPE::CLOSED, ""};
    game->showInventory(type, id);
    game->inventoryAnimation = 0;
    main.waitingForMouseUp = false;
  }
  // One frame of the open screen with the input as pinned.
  void screenFrame() {
    nextFrame();
    game->renderInventory();
  }
  // A left click (or right, or with Shift) at (x, y) in one frame; the
  // buttons are up again afterwards.
  void clickAt(double x, double y, bool right = false, bool shift = false) {
    pointAt(x, y);
    press(!right, right, shift);
    screenFrame();
    press(false);
  }
  // The top-left corners of the boxes drawn in one row of the panels.
  std::vector<double> boxesInRow(double y) const {
    std::vector<double> xs;
    for (const auto& quad : game_fixture::quadsShowing(*game->uiEntity, "inventoryBox1")) {
      if (quad.box[1] == y) xs.push_back(quad.box[0]);
    }
    return xs;
  }
  // The text queued this frame under the cache key of a text with no key
  // suffix, or null.
  std::shared_ptr<orvane::BitmapFontEntity> shownText(const std::string& shown) const {
    auto entity = text(shown);
    return entity && queued(entity) ? entity : nullptr;
  }

  // Stand-in icons are missing for most kinds; their one log line each is
  // not what these tests look at.
  orvane::LogCapture quietLog;

 private:
  std::vector<Item> savedCreative_;
};
