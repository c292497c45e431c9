/*
 * Builds the game's texture atlas in three steps. texturePackInit parses the embedded description
 * and requests each source sheet. texturePackCheckImages is polled until the requested images have
 * loaded. texturePackProcess then clears a 1024-pixel scene and has placeTextures give each
 * described texture the first free run of 16-pixel cells and draw it there. It then composites the
 * layered entries and turns the atlas over into `textures`. The static members carry state between
 * these calls, and get and hasTexture read blockTextureMap afterwards.
 */
#include "app/Textures.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>

#include "orvane/AssetManager.h"
#include "orvane/Color.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Scene.h"
#include "orvane/platform/EmbeddedFiles.h"

using orvane::Image;
using orvane::Point;
using orvane::Rectangle;
using orvane::Scene;

// Nothing is loading until texturePackInit succeeds, which is the only place that sets
// LOADING_IMAGES.
TextureLoadingState Textures::state = TextureLoadingState::DONE;
std::string Textures::texturePackError;
std::string Textures::texturePackSuccess;
Textures::EntryMap Textures::blockTextureMap;
std::shared_ptr<Image> Textures::textures;
std::map<std::int32_t, bool> Textures::texturesUnoccupied;
std::shared_ptr<Scene> Textures::texturesScene;
nlohmann::ordered_json Textures::texturePackJson;
std::map<std::string, std::shared_ptr<Image>> Textures::inputTextures;
std::function<void(const std::shared_ptr<Image>&)> Textures::saveTexturePack;

namespace {

using nlohmann::ordered_json;

// A number of the description, or the fallback when it is absent or not a
// number.
double number(const ordered_json& record, const char* key, double fallback) {
  auto found = record.find(key);
  // An integer JSON value also passes is_number, so "width": 2 and "width": 2.0 read alike; a
  // string "2" gives the fallback.
  return found != record.end() && found->is_number() ? found->get<double>() : fallback;
}

bool isTrue(const ordered_json& record, const char* key) {
  auto found = record.find(key);
  // Only a JSON boolean true counts; the string "true" or the number 1 reads as false.
  return found != record.end() && found->is_boolean() && found->get<bool>();
}

// The integer part of a pixel size, kept in a range where cell arithmetic
// cannot overflow.
std::int32_t wholePixels(double value) {
  // std::clamp cannot order a NaN, so non-finite sizes become 0 first; finite ones are cut to ±1e6
  // and truncated toward zero, so 23.9 gives 23.
  if (!std::isfinite(value)) return 0;
  return static_cast<std::int32_t>(std::trunc(std::clamp(value, -1.0e6, 1.0e6)));
}

std::int32_t cellsFor(std::int32_t pixels) {
  // Rounds up to whole cells: 16 pixels take 1 cell, 17 take 2, and 0 takes none.
  return static_cast<std::int32_t>(std::ceil(pixels / static_cast<double>(Textures::kCellSize)));
}

std::string qualifiedKey(std::string_view id, std::string_view nameSpace) {
  // For example ("stone", "mod") gives "stone[mod]", the key that get and hasTexture look up when
  // a namespace is given.
  std::string key(id);
  key += '[';
  key += nameSpace;
  key += ']';
  return key;
}

}  // namespace

void Textures::texturePackInit(const std::string& descriptionPath, const std::string& imageFolder) {
  // The scene is replaced before anything can throw; texturePackProcess later resizes it to the
  // atlas.
  texturesScene = std::make_shared<Scene>(1, 1);
  try {
    const orvane::platform::EmbeddedFile* file = orvane::platform::EmbeddedFiles::find(descriptionPath);
    if (!file) throw std::runtime_error("no embedded file '" + descriptionPath + "'");
    texturePackJson = ordered_json::parse(file->text());
    // Cleared only after the text parsed, so a missing or malformed description leaves the earlier
    // source images in place.
    inputTextures.clear();
    const ordered_json& images = texturePackJson.at("images");
    if (!images.is_array()) throw std::runtime_error("\"images\" is not a list");
    for (const ordered_json& element : images) {
      // at() throws for an element without meta or file; the catch below turns that into a logged
      // failure, after earlier elements were already requested.
      std::string name = element.at("meta").at("file").get<std::string>();
      // A name listed twice keeps only the later request.
      inputTextures[name] = orvane::AssetManager::loadImage(imageFolder + name);
    }
    // Tells the caller to poll texturePackCheckImages until the images are in.
    state = TextureLoadingState::LOADING_IMAGES;
  } catch (const std::exception& error) {
    ORVANE_LOG("Couldn't load texture pack JSON! " + std::string(error.what()));
    // Any lookup, parse or type error ends loading without a build.
    state = TextureLoadingState::DONE;
  }
}

bool Textures::texturePackCheckImages() {
  for (const auto& [name, image] : inputTextures) {
    // A null entry does not hold the build back; only a non-null image still marked unloaded does.
    if (image && !image->imageLoaded) return false;
  }
  // The build runs within this same call once every image is ready.
  texturePackProcess();
  return true;
}

void Textures::placeTextures(const DrawPlacement& draw) {
  texturesUnoccupied.clear();
  for (std::int32_t cell = 0; cell < kGridSize * kGridSize; ++cell) {
    // All 4096 cells start free; since cells ascend, hinting at the end keeps each insert constant
    // time.
    texturesUnoccupied.emplace_hint(texturesUnoccupied.end(), cell, true);
  }
  if (!texturePackJson.is_object()) return;
  auto images = texturePackJson.find("images");
  // Without an object description holding an "images" list, every cell stays free and nothing is
  // placed.
  if (images == texturePackJson.end() || !images->is_array()) return;

  Point spot(0, 0);
  for (const ordered_json& element : *images) {
    if (!element.is_object()) continue;
    auto meta = element.find("meta");
    auto list = element.find("textures");
    // Malformed elements are skipped here, unlike texturePackInit, which throws on them.
    if (meta == element.end() || !meta->is_object() || list == element.end() || !list->is_object()) continue;
    auto file = meta->find("file");
    if (file == meta->end() || !file->is_string()) continue;
    // Without unit_size every texture of the sheet has no size: it still gets an entry at the
    // first free cell but occupies no cells.
    double unit = number(*meta, "unit_size", 0);

    for (const auto& [key, record] : list->items()) {
      if (!record.is_object()) continue;
      // With unit 16 and width 2 the texture is 32 pixels wide and takes 2 cells; without a width
      // it is one unit square.
      std::int32_t w = record.contains("width") ? wholePixels(unit * number(record, "width", 1)) : wholePixels(unit);
      std::int32_t h = record.contains("height") ? wholePixels(unit * number(record, "height", 1)) : wholePixels(unit);
      std::int32_t cellsWide = cellsFor(w), cellsHigh = cellsFor(h);
      // spot is not reset between textures, so when nothing fits the texture takes the previous
      // texture's cell.
      nearestUnoccupied(spot, texturesUnoccupied, cellsWide, cellsHigh);

      Placement placement;
      placement.key = key;
      placement.file = file->get<std::string>();
      // x and y are in units, and w and h are already in pixels: x 3 with unit 16 starts the clip
      // at pixel 48.
      placement.source = Rectangle(number(record, "x", 0) * unit, number(record, "y", 0) * unit, w, h);
      placement.spot = spot;
      placement.flipX = isTrue(record, "flipX");
      placement.flipY = isTrue(record, "flipY");
      // Without a callback only the placing and the map entries happen, with no pixels drawn.
      if (draw) draw(placement);

      auto column = static_cast<std::int32_t>(spot.x), row = static_cast<std::int32_t>(spot.y);
      for (std::int32_t dx = 0; dx < cellsWide; ++dx) {
        // For example, spot (62, 0) with 2 by 2 cells frees cells 62, 63, 126 and 127 from the
        // map.
        for (std::int32_t dy = 0; dy < cellsHigh; ++dy) texturesUnoccupied.erase((row + dy) * kGridSize + column + dx);
      }
      // The rectangle is cell-aligned but keeps the texture's own size: a 20-pixel-wide texture at
      // column 3 gets x 48 and width 20 while holding two cells. A repeated key replaces its
      // earlier entry.
      blockTextureMap[key] = std::make_shared<Rectangle>(kCellSize * spot.x, kCellSize * spot.y, w, h);
    }
  }
}

void Textures::texturePackProcess() {
  if (!texturesScene) texturesScene = std::make_shared<Scene>(1, 1);
  Scene& scene = *texturesScene;
  // The scene becomes the 1024 by 1024 atlas target with a fully transparent clear colour.
  scene.setup2D(kAtlasSize, kAtlasSize, orvane::Color(0x00000000u));
  scene.clear();
  textures = std::make_shared<Image>();
  // `textures` is the image view of the scene that the compositing snapshot and the final copy are
  // taken from.
  textures->fromScene(scene);

  placeTextures([&scene](const Placement& placement) {
    auto found = inputTextures.find(placement.file);
    std::shared_ptr<Image> source = found == inputTextures.end() ? nullptr : found->second;
    // A sheet that failed to load may come without pixels; its textures stay
    // transparent rather than sampling a texture of no size.
    if (source && (source->width == 0 || source->height == 0)) return;
    orvane::Draw2DOptions options;
    options.position = Point(kCellSize * placement.spot.x, kCellSize * placement.spot.y);
    options.clip = placement.source;
    // A half turn mirrors both ways; the vertical flip then undoes the one
    // not asked for.
    if (placement.flipX) options.rotation = std::numbers::pi;
    // For example, flipX alone gives a half turn plus a vertical flip, flipY alone gives a
    // vertical flip, and both give a half turn alone.
    options.flipY = placement.flipX != placement.flipY;
    scene.draw2D(source, options);
  });

  // The layers are read from a copy taken before any texture is composited,
  // so an ore lies over plain stone, not over stone already laid on black.
  // Drawn the right way up, the copy is read like any image, top row first.
  std::shared_ptr<Image> snapshot = textures->clone(true);
  auto compositing = texturePackJson.is_object() ? texturePackJson.find("compositing") : texturePackJson.end();
  // Only keys that already have an atlas entry are recomposited. A key whose value is not a list
  // gets no layers and so ends up transparent.
  if (compositing != texturePackJson.end() && compositing->is_object()) {
    for (const auto& [key, list] : compositing->items()) {
      auto entry = blockTextureMap.find(key);
      if (entry == blockTextureMap.end()) continue;
      std::vector<Point> layers;
      if (list.is_array()) {
        for (const ordered_json& layer : list) {
          if (!layer.is_object()) continue;
          auto id = layer.find("id");
          if (id == layer.end() || !id->is_string()) continue;
          auto source = blockTextureMap.find(id->get<std::string>());
          // A layer id without an atlas entry is dropped, and the remaining layers keep their
          // listed order.
          if (source == blockTextureMap.end()) continue;
          // Only the layer's atlas origin is kept; stackTextures reads it at the destination's
          // size, not its own.
          layers.emplace_back(source->second->x, source->second->y);
        }
      }
      stackTextures(snapshot, scene, *entry->second, layers);
    }
  }
  snapshot->destroy();

  // Drawing the atlas through a copy turns it over: a render target keeps its
  // top row last, an image its first, and the quads that draw from the atlas
  // read it as an image.
  std::shared_ptr<Image> copy = textures->clone();
  scene.clear();
  scene.draw2D(copy);
  scene.render();
  copy->destroy();
  state = TextureLoadingState::DONE;
}

void Textures::stackTextures(const std::shared_ptr<Image>& source, Scene& scene, const Rectangle& destination,
                             const std::vector<Point>& layers) {
  // Clearing first makes the stack replace the old texture instead of drawing over it; with no
  // layers the rectangle stays transparent.
  scene.fillRect(destination, orvane::Color::clear, 0, true);
  for (const Point& layer : layers) {
    orvane::Draw2DOptions options;
    options.position = Point(destination.x, destination.y);
    // Each layer is drawn in list order at the same position, so the first listed layer lies at
    // the bottom.
    options.clip = Rectangle(layer.x, layer.y, destination.get_width(), destination.get_height());
    scene.draw2D(source, options);
  }
}

void Textures::nearestUnoccupied(Point& spot, const std::map<std::int32_t, bool>& unoccupied, std::int32_t width,
                                 std::int32_t height) {
  for (const auto& [cell, free] : unoccupied) {
    // A run must not wrap into the next row: with width 3 only columns 0 to 61 can start it.
    if (cell % kGridSize > kGridSize - width) continue;
    bool fits = true;
    for (std::int32_t dy = 0; dy < height && fits; ++dy) {
      for (std::int32_t dx = 0; dx < width && fits; ++dx) {
        // Only presence in the map counts; the stored bool is never read. Cells past the last row
        // are absent, so a run reaching below the grid fails.
        fits = unoccupied.count(cell + dx + kGridSize * dy) != 0;
      }
    }
    if (fits) {
      // For example, cell 130 gives column 2, row 2.
      spot.set(cell % kGridSize, cell / kGridSize);
      return;
    }
  }
  ORVANE_LOG("Error! Failed to find available texture spot.");
}

const std::shared_ptr<Rectangle>& Textures::get(std::string_view id, std::string_view nameSpace) {
  // The transparent hash lets a plain id be looked up as a string_view without building a string.
  auto found = nameSpace.empty() ? blockTextureMap.find(id) : blockTextureMap.find(qualifiedKey(id, nameSpace));
  if (found != blockTextureMap.end()) return found->second;
  // An unknown id falls back to the "missing" texture's entry.
  found = blockTextureMap.find(std::string_view("missing"));
  if (found != blockTextureMap.end()) return found->second;
  // A static null gives the caller a reference that stays valid when neither key exists.
  static const std::shared_ptr<Rectangle> none;
  return none;
}

bool Textures::hasTexture(std::string_view id, std::string_view nameSpace) {
  // Unlike get, there is no fallback to "missing" here.
  if (nameSpace.empty()) return blockTextureMap.find(id) != blockTextureMap.end();
  return blockTextureMap.find(qualifiedKey(id, nameSpace)) != blockTextureMap.end();
}
