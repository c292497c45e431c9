#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/TextureLoadingState.h"
#include "app/TexturePackFile.h"
#include "orvane/Point.h"
#include "orvane/Rectangle.h"

namespace orvane {
class Image;
class Scene;
}  // namespace orvane

// The one 1024 by 1024 texture atlas every textured quad of the game draws
// from, built from the texture-pack description and its source images.
//
// The atlas is a grid of 64 by 64 cells of 16 pixels (cell index row * 64 +
// column); a texture takes whole cells from the first free place in cell
// order. Drawing code asks `get` for a texture's rectangle in `textures`.
//
// A player's texture pack replaces only the block and item sheet
// "textures.png" (512 by 256); the description and the other sheets stay.
class Textures {
 public:
  Textures() = delete;

  static constexpr std::int32_t kAtlasSize = 1024;
  static constexpr std::int32_t kCellSize = 16;
  static constexpr std::int32_t kGridSize = 64;
  static constexpr std::int32_t kPackWidth = TexturePackFile::kWidth;
  static constexpr std::int32_t kPackHeight = TexturePackFile::kHeight;

  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using EntryMap = std::unordered_map<std::string, std::shared_ptr<orvane::Rectangle>, KeyHash, std::equal_to<>>;

  // Where one texture of the description goes in a build.
  struct Placement {
    std::string key;
    std::string file;          // the source image's file name ("textures.png")
    orvane::Rectangle source;  // in the source image's pixels
    orvane::Point spot;        // the first atlas cell: column, row
    bool flipX = false;
    bool flipY = false;
  };
  using DrawPlacement = std::function<void(const Placement&)>;

  static TextureLoadingState state;
  // The player-facing texts of the last texture-pack failure and success.
  static std::string texturePackError;
  static std::string texturePackSuccess;
  // Texture key to its atlas rectangle. Never emptied: a build replaces the
  // entries of the keys it places.
  static EntryMap blockTextureMap;
  // The atlas: a view of `texturesScene`'s colour texture, a new view per
  // build.
  static std::shared_ptr<orvane::Image> textures;
  // The free cells of the atlas grid during a build.
  static std::map<std::int32_t, bool> texturesUnoccupied;
  static std::shared_ptr<orvane::Scene> texturesScene;
  static nlohmann::ordered_json texturePackJson;
  // The source images of the pack by file name ("textures.png" …). The
  // settings put a stored player's pack here under "textures.png" before the
  // first build.
  static std::map<std::string, std::shared_ptr<orvane::Image>> inputTextures;
  // Keeps an accepted pack (an image) or forgets it (null) in the settings
  // store, which registers itself here so that the atlas needs no settings
  // code. Nothing is kept while it is unset.
  static std::function<void(const std::shared_ptr<orvane::Image>& pack)> saveTexturePack;

  // Reads the description and requests every source image it lists; the
  // paths are the game's embedded ones unless a caller names others.
  static void texturePackInit(const std::string& descriptionPath = "assets/images/textures.json",
                              const std::string& imageFolder = "assets/images/");
  // False while a source image is still loading; else builds and answers true.
  static bool texturePackCheckImages();
  static void texturePackProcess();
  // Back to the built-in block sheet; the stored pack is forgotten.
  static void loadDefaultTextures();
  // Lets the player choose a pack in the open-file dialog (which blocks).
  static void browseForTexturesFile();

  // The entry of the texture id, qualified by "[namespace]" when a namespace
  // is given; an unknown key gives the entry of "missing" (null when that is
  // absent too). The map's own object, not a copy.
  static const std::shared_ptr<orvane::Rectangle>& get(std::string_view id, std::string_view nameSpace = {});
  static bool hasTexture(std::string_view id, std::string_view nameSpace = {});

  // The first free cell, in ascending cell order, where `width` by `height`
  // cells fit, written into spot as (column, row). When none fits the spot
  // is left as it was (and the failure logged).
  static void nearestUnoccupied(orvane::Point& spot, const std::map<std::int32_t, bool>& unoccupied, std::int32_t width,
                                std::int32_t height);
  // Replaces the destination rectangle of the scene by the layers drawn
  // bottom first, each read from `source` at a layer point with the
  // destination's size.
  static void stackTextures(const std::shared_ptr<orvane::Image>& source, orvane::Scene& scene,
                            const orvane::Rectangle& destination, const std::vector<orvane::Point>& layers);
  // The placing part of a build: frees every cell, then places and enters
  // each texture of the description in order, handing each to `draw`.
  static void placeTextures(const DrawPlacement& draw = nullptr);

 private:
  // The chosen file's bytes: a pack that reads is kept and built.
  static void texturePackFileChosen(const std::vector<std::uint8_t>& bytes);
  static void texturePackFailed();
};
