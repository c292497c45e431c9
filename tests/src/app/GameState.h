#pragma once

#include <string>
#include <vector>

#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/Textures.h"
#include "content/Palette.h"
#include "src/app/GameAssets.h"

// Saves the game's shared static state (texts, settings, world list, texture
// sources) and puts it back afterwards, so a test that loads languages or
// settings leaves nothing behind for the next. Registers the language files.
class GameState {
 public:
  GameState()
      : strings_(Language::strings),
        version_(Language::version),
        rebuilds_(Language::tableRebuilds),
        inputTextures_(Textures::inputTextures),
        textureState_(Textures::state) {
    game_assets::embedLanguages();
    Language::tableRebuilds.clear();
    GlobalSave::reset();
    Palette::woolColors.reset();
  }
  ~GameState() {
    Language::strings = strings_;
    Language::version = version_;
    Language::tableRebuilds = rebuilds_;
    Textures::inputTextures = inputTextures_;
    Textures::state = textureState_;
    GlobalSave::reset();
    Palette::woolColors.reset();
    game_assets::embedLanguages();
  }
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

 private:
  Language::StringMap strings_;
  std::string version_;
  std::vector<std::function<void()>> rebuilds_;
  decltype(Textures::inputTextures) inputTextures_;
  TextureLoadingState textureState_;
};
