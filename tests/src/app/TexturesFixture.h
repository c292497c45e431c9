#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Textures.h"
#include "orvane/AssetManager.h"
#include "orvane/Image.h"
#include "orvane/platform/Png.h"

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

// A PNG of the source tree as an image (uploaded when a GL context exists).
inline std::shared_ptr<orvane::Image> sourceImage(const std::string& file) {
  auto image = std::make_shared<orvane::Image>();
  image->fromData(orvane::platform::Png::decode(readFile(std::string(STONEWICK_SOURCE_DIR) + "/assets/images/" + file)));
  return image;
}

// The built-in atlas, built on the GPU from the sheets in the source tree, as
// the game builds it at start. Needs a GL context.
inline void buildBuiltInAtlas() {
  std::ifstream in(std::string(STONEWICK_SOURCE_DIR) + "/assets/images/textures.json");
  Textures::texturePackJson = nlohmann::ordered_json::parse(in);
  for (const auto& element : Textures::texturePackJson["images"]) {
    std::string file = element["meta"]["file"];
    Textures::inputTextures[file] = sourceImage(file);
  }
  Textures::state = TextureLoadingState::LOADING_IMAGES;
  Textures::texturePackCheckImages();
}

}  // namespace textures_fixture
