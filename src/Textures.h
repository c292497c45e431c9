#pragma once

#include <map>
#include <memory>
#include <string>

#include "TextureLoadingState.h"

namespace orvane {
class Image;
}

// The one 1024 by 1024 texture atlas every textured quad of the game draws
// from, built from the texture-pack description and its source images.
class Textures {
 public:
  Textures() = delete;

  static TextureLoadingState state;
  // The source images of the pack by file name ("textures.png" …). The
  // settings put a stored player's pack here under "textures.png" before the
  // first build.
  static std::map<std::string, std::shared_ptr<orvane::Image>> inputTextures;
};
