#include "app/Main.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/TextCache.h"
#include "app/Textures.h"
#include "content/BlockInfo.h"
#include "content/CraftingRecipes.h"
#include "content/ObjectInfo.h"
#include "orvane/AssetManager.h"
#include "orvane/Color.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Scene.h"
#include "orvane/platform/SdlMessageBox.h"
#include "orvane/screens/SplashScreen.h"
#include "scenes/Scene_Base.h"
#include "scenes/Scene_Game.h"
#include "scenes/Scene_Loading.h"
#include "scenes/Scene_MainMenu.h"
#include "world/World.h"

Main::Main() {
  Instance = this;
  splash = std::make_shared<orvane::screens::SplashScreen>();
  // Ahead of the world's own exit save (priority 1): the world played is
  // left here as save and quit leaves it, what an open screen held saved
  // with it, so that a save that fails can still be told before the window
  // goes.
  onExit.add(this, [this](int) { leaveWorldAtExit(); }, 2);
}

void Main::leaveWorldAtExit() {
  std::shared_ptr<World> world = gameScene ? gameScene->world : nullptr;
  // A new world still generating has no game scene yet.
  if (!world || world->isClosed()) world = World::currentGame;
  if (!world || world->isClosed()) return;
  std::optional<std::string> failure;
  try {
    const bool played = gameScene && gameScene->world == world;
    failure = played ? gameScene->leaveWorld() : scenes::Scene_Game::saveAndClose(*world);
  } catch (const std::exception& error) {
    // The world's exit save and the stores after this still write what they
    // hold.
    ORVANE_LOG("Error: world " + world->saveName + " could not be left at exit: " + error.what());
    return;
  }
  if (!failure) return;
  // The program's error box, as for an error that ends it.
  orvane::platform::SdlMessageBox::showError("Error", Language::get("SAVE_FAILED_AT_EXIT") + "\n" + *failure);
  // Told once: nothing of the world tries again on the way out.
  world->close();
}

Main::~Main() {
  if (Instance == this) Instance = nullptr;
}

void Main::loadAssets() {
  orvane::AssetManager::loadImage("assets/images/font_jagged_dreams.png", "font_jagged_dreams")->smoothing = true;
  orvane::AssetManager::loadImage("assets/images/header.png", "header");
  orvane::AssetManager::loadImage("assets/images/loading_bg.png", "loading_bg");
  orvane::AssetManager::loadImage("assets/images/stars.png", "stars");
  orvane::AssetManager::loadSound("assets/sfx/btn_over.ogg", "btn_over");
  orvane::AssetManager::loadSound("assets/sfx/btn_down.ogg", "btn_down");
  Textures::texturePackInit();
}

void Main::initialize() {
  scene->setup2D(900, 360, orvane::Color(0xFF011F2Du));
  // Fitted to the window, with bars where the shapes differ.
  viewportScale = 0;
  screenWidth = scene->get_width();
  screenHeight = scene->get_height();
  // The content tables take their names from the language: every loaded
  // language rebuilds them, blocks before objects.
  Language::addTableRebuild(BlockInfo::initBlockData);
  Language::addTableRebuild(ObjectInfo::initObjectData);
  // The atlas keeps a chosen texture pack through the settings.
  Textures::saveTexturePack = [](const std::shared_ptr<orvane::Image>& pack) { GlobalSave::saveTexturePack(pack); };
  Language::initLanguage();
  GlobalSave::loadSettings();
  BlockInfo::initBlockData();
  ObjectInfo::initObjectData();
  CraftingRecipes::initRecipes();
  maximizeListener_ = true;
}

void Main::loop() {
  if (Textures::state == TextureLoadingState::LOADING_IMAGES) {
    if (!Textures::texturePackCheckImages()) return;
    afterTexturePackLoads();
  }
  everyFrame();
}

void Main::everyFrame() {
  calculateDeltaTime();
  runOnMouseUpEvent = nullptr;
  if (currentScene) {
    // Held while it runs: its logic may make another scene current.
    std::shared_ptr<scenes::Scene_Base> running = currentScene;
    running->logic();
    if (std::shared_ptr<scenes::Scene_Base> next = currentScene) next->render();
  }
  TextCache::updateExpiration();
}

void Main::afterTexturePackLoads() {
  if (mainMenuScene) return;
  mainMenuScene = scenes::Scene_Base::create<scenes::Scene_MainMenu>("mainMenu", scene);
  currentScene = mainMenuScene;
}

std::shared_ptr<scenes::Scene_Game> Main::playWorld(std::shared_ptr<orvane::Scene> target,
                                                    std::shared_ptr<World> world) {
  if (gameScene) {
    // What its open screen holds stays with the world it was played in; a
    // world not left yet is left as save-and-quit leaves it.
    if (gameScene->world == world) {
      gameScene->putAwayOpenScreen();
    } else if (std::optional<std::string> failure = gameScene->leaveWorld()) {
      // And when it cannot be saved, it stays as save-and-quit keeps it:
      // played, paused, with all it holds, its pause page saying why.
      ORVANE_LOG("World " + world->saveName + " is not played: world " + gameScene->world->saveName +
                 " stays, paused: it could not be saved");
      gameScene->saveFailure = std::move(failure);
      gameScene->paused = true;
      scenes::Scene_MainMenu::showMenuScreen("pause");
      currentScene = gameScene;
      return nullptr;
    }
    gameScene->destroy();
  }
  gameScene = scenes::Scene_Base::create<scenes::Scene_Game>("game", std::move(target), std::move(world));
  currentScene = gameScene;
  return gameScene;
}

void Main::showLoadingScene(std::shared_ptr<orvane::Scene> target) {
  if (loadingScene) loadingScene->destroy();
  loadingScene = scenes::Scene_Base::create<scenes::Scene_Loading>("loading", std::move(target));
  currentScene = loadingScene;
}
