#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Textures.h"
#include "orvane/AssetManager.h"

namespace textures_fixture {

// Every static of the atlas and the loaded images back to their start, so
// one test's atlas or pack never shows in the next.
inline void resetTextures() {
  Textures::state = TextureLoadingState::DONE;
  Textures::texturePackError.clear();
  Textures::texturePackSuccess.clear();
  Textures::blockTextureMap.clear();
  Textures::textures.reset();
  Textures::texturesUnoccupied.clear();
  Textures::texturesScene.reset();
  Textures::texturePackJson = nullptr;
  Textures::inputTextures.clear();
  Textures::saveTexturePack = nullptr;
  orvane::AssetManager::images.clear();
}

// A file's bytes; none when it cannot be read.
inline std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace textures_fixture
