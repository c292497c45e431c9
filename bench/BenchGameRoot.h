#pragma once

#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/Textures.h"
#include "lighting/Lighting.h"
#include "orvane/AssetManager.h"

// What a game root leaves behind in the process once its run is over: the
// loaded images and sounds, the atlas, the lighting textures, the language's
// table hooks and the settings. Let go while the run's context still lives
// (they hold GL objects), so that the next game root of the same process
// loads its assets afresh, as a program starting does. Left in place, the
// next root finds images counted and never loads its texture pack, so its
// menu never comes.
inline void forgetGameRoot() {
  Lighting::entity.reset();
  Lighting::image.reset();
  Textures::textures.reset();
  Textures::texturesScene.reset();
  Textures::inputTextures.clear();
  orvane::AssetManager::images.clear();
  orvane::AssetManager::sounds.clear();
  orvane::AssetManager::numImages = orvane::AssetManager::numImagesLoaded = 0;
  orvane::AssetManager::numImagesFailed = orvane::AssetManager::numSounds = 0;
  Language::tableRebuilds.clear();
  GlobalSave::reset();
}
