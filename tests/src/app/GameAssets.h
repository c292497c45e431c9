#pragma once

#include <fstream>
#include <iterator>
#include <vector>
#include <memory>
#include <stdexcept>
#include <string>

#include "orvane/platform/EmbeddedFiles.h"

// The unit tests are not linked with the game's embedded files: this puts
// files of the source tree (or texts of a test's own) into the table of
// embedded files under their project paths. Contents live until the end of
// the test program, as embedded data does.
namespace game_assets {

struct Held {
  std::string path;
  std::string data;
  orvane::platform::EmbeddedFile file{};
};

inline std::vector<std::unique_ptr<Held>>& storage() {
  static std::vector<std::unique_ptr<Held>> held;
  return held;
}

// Registers `content` under `path`, replacing what was there.
inline void put(const std::string& path, std::string content) {
  auto held = std::make_unique<Held>();
  held->path = path;
  held->data = std::move(content);
  held->file = {held->path.c_str(), reinterpret_cast<const unsigned char*>(held->data.data()), held->data.size()};
  orvane::platform::EmbeddedFiles::add(&held->file, 1);
  storage().push_back(std::move(held));
}

inline std::string readSource(const std::string& path) {
  std::ifstream in(std::string(STONEWICK_SOURCE_DIR) + "/" + path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Registers a file of the source tree under its own path.
inline void embed(const std::string& path) { put(path, readSource(path)); }

inline void embedLanguages() {
  for (const char* code : {"en-US", "de", "es-MX", "pt-BR"}) embed(std::string("assets/languages/") + code + ".json");
}

}  // namespace game_assets
