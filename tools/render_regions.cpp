// Generates the four regions a new world starts with (those holding the
// columns -300, -150, 0 and 150, in the loading scene's order, one step at a
// time) and draws them to PNG files, one pixel per block, a colour per kind:
// the background layer darkened, the foreground over it, objects outlined.
//
//   render_regions [output folder] [seed ...]
//
// Without seeds it draws the seeds 0, 1 and 20231. Each seed's world starts
// from an empty folder in a temporary storage folder that is removed
// afterwards.

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/BlockInfo.h"
#include "content/ObjectInfo.h"
#include "generation/WorldGenerator.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/PixelBuffer.h"
#include "orvane/platform/Png.h"
#include "world/Region.h"
#include "world/World.h"

namespace {

// Height of every picture: world rows 0 to 329 are drawn, and rows above them are left out.
constexpr int kRows = 330;
// The picture starts at region -2, and kRegions regions follow it, so regions -2 to 1 are drawn,
// side by side.
constexpr int kFirstRegion = -2;
constexpr int kRegions = 4;

struct Rgb {
  std::uint8_t r, g, b;
};

// Colour of a block kind by its name. Any name missing from the table comes out magenta (255, 0,
// 255), so kinds without a colour stand out in the picture.
Rgb colourOf(const std::string& id) {
  static const std::map<std::string, Rgb> colours = {
      {"air", {150, 200, 240}},
      {"stone", {125, 125, 125}},
      {"stone_slate", {80, 86, 100}},
      {"stone_syenite", {176, 140, 128}},
      {"stone_gneiss", {160, 160, 150}},
      {"dirt", {134, 90, 50}},
      {"dirt_grass", {60, 170, 50}},
      {"dirt_gravel", {110, 85, 65}},
      {"gravel", {150, 140, 130}},
      {"sand", {230, 210, 140}},
      {"sand_gravel", {200, 180, 120}},
      {"sandstone", {210, 180, 110}},
      {"water", {40, 80, 220}},
      {"lava", {255, 90, 0}},
      {"coal_ore", {30, 30, 30}},
      {"iron_ore", {200, 150, 120}},
      {"copper_ore", {200, 110, 50}},
      {"gold_ore", {250, 210, 0}},
      {"diamond_ore", {90, 240, 240}},
      {"bedrock", {20, 20, 40}},
      {"wood_pine", {90, 60, 30}},
      {"wood_birch", {225, 225, 210}},
      {"wood_orange", {160, 90, 40}},
      {"leaves_pine", {20, 90, 40}},
      {"leaves_birch", {120, 200, 80}},
      {"leaves_orange", {230, 140, 40}},
      {"leaves_orange_flower", {255, 230, 120}},
      {"vines_orange", {200, 120, 30}},
      {"vines", {40, 140, 40}},
      {"vine", {70, 160, 60}},
      {"cactus", {40, 150, 60}},
      {"mushrooms", {200, 60, 60}},
      {"spikes", {230, 230, 230}},
      {"roots_plant", {150, 110, 70}},
      {"rock", {100, 100, 100}},
      {"grass_tall", {90, 200, 70}},
      {"grass_medium", {100, 210, 80}},
      {"grass_short", {110, 220, 90}},
      {"bush", {50, 130, 40}},
      {"bush_desert", {150, 130, 60}},
      {"flower_patch_yellow", {250, 240, 60}},
      {"flower_patch_red", {240, 50, 50}},
      {"flower_bulb", {120, 255, 255}},
  };
  auto found = colours.find(id);
  if (found != colours.end()) return found->second;
  return {255, 0, 255};
}

// The "cobweb" and "cotton" tests match by prefix, because rfind at position 0 succeeds only when
// the type starts with that text. Any other unlisted type is outlined in green.
Rgb objectColour(const std::string& type) {
  if (type == "chest") return {255, 255, 0};
  if (type.rfind("cobweb", 0) == 0) return {255, 255, 255};
  if (type == "boulder") return {60, 60, 60};
  if (type.rfind("cotton", 0) == 0) return {250, 250, 250};
  if (type == "mushroom_tall") return {220, 40, 40};
  if (type == "flower_red_monocot") return {255, 0, 80};
  return {0, 255, 0};
}

// Catches a failure to encode or to write, reports it and returns false, so the remaining seeds
// are still drawn.
bool writePng(const std::string& path, const orvane::platform::PixelBuffer& pixels) {
  try {
    std::vector<std::uint8_t> png = orvane::platform::Png::encode(pixels);
    orvane::platform::FileSystem::writeAtomic(path,
                                              std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    return true;
  } catch (const std::exception& error) {
    std::cerr << "Cannot write " << path << ": " << error.what() << "\n";
    return false;
  }
}

bool render(std::int32_t seed, const std::string& folder) {
  // A region is written as soon as it is made: the world of the seed drawn
  // before would hand over its regions, and every picture would show them.
  orvane::platform::FileSystem::removeTree(orvane::LocalStorage::validatePath("/Stonewick2/saves/render"));
  auto world = World::fromNew("render", std::make_shared<orvane::LocalStorage>("/Stonewick2/saves/render/data", "/"),
                              seed, "survival");
  // Set before generation and cleared after close at the end, so the next seed's world takes its
  // place.
  World::currentGame = world;
  const int columns[kRegions] = {-300, -150, 0, 150};
  int calls = 0;
  for (int column : columns) {
    // A region can take several generate() calls before generatedAt reports it done. The calls are
    // summed over all columns for the printed count. A column whose region was already finished by
    // earlier calls adds none.
    while (!world->generatedAt(column)) {
      world->getRegion(column)->generate();
      ++calls;
    }
  }

  // World x of picture column 0. With 150-block regions, left is -300 and width is 600, so column
  // i shows world x i - 300.
  const int left = kFirstRegion * WorldGenerator::regionWidth;
  const int width = kRegions * WorldGenerator::regionWidth;
  orvane::platform::PixelBuffer pixels(width, kRows);
  // Rows grow upward in the world and downward in the picture.
  auto put = [&](int x, int y, Rgb c) {
    // Flips rows: world y 0 lands on picture row 329, and y 329 on row 0. Alpha is always forced
    // opaque.
    pixels.setPixel32(x, kRows - 1 - y, 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
  };
  for (int i = 0; i < width; ++i) {
    for (int y = 0; y < kRows; ++y) {
      BlockId fg = world->getFG(left + i, y);
      BlockId bg = world->getBG(left + i, y);
      Rgb c = colourOf(fg.name());
      // The background shows only where the foreground is air, at half strength per channel;
      // stone's 125 becomes 62.
      if (fg.isAir() && !bg.isAir()) {
        Rgb b = colourOf(bg.name());
        c = {static_cast<std::uint8_t>(b.r / 2), static_cast<std::uint8_t>(b.g / 2),
             static_cast<std::uint8_t>(b.b / 2)};
      }
      put(i, y, c);
    }
  }
  // Objects: their bounding boxes outlined in a colour per kind.
  std::map<std::string, int> objectCounts;
  // Each stored object is placed at its x and y plus its kind's offset from origin. Each bounding
  // box of the kind is then outlined.
  for (const auto& [id, record] : world->objects.asMap()) {
    std::string type = record.get("type").asString();
    ++objectCounts[type];
    ObjectDefinition kind = ObjectInfo::get(type);
    orvane::Point o = kind.offsetFromOrigin();
    double ox = record.get("x").toNumber(), oy = record.get("y").toNumber();
    for (const auto& box : kind.boxes("boundingBox", record)) {
      // floor rounds negative positions down, so -0.5 goes to -1 rather than 0, before the shift
      // by left.
      int x0 = static_cast<int>(std::floor(ox + o.x + box.x)) - left;
      int y0 = static_cast<int>(std::floor(oy + o.y + box.y));
      // ceil makes a box 2.3 blocks wide cover 3 columns, and x1 is inclusive, so the loop runs x0
      // to x0 + 2.
      int x1 = x0 + static_cast<int>(std::ceil(box.get_width())) - 1;
      int y1 = y0 + static_cast<int>(std::ceil(box.get_height())) - 1;
      for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
          if (x == x0 || x == x1 || y == y0 || y == y1) put(x, y, objectColour(type));
        }
      }
    }
  }
  std::string path = folder + "/regions-seed" + std::to_string(seed) + ".png";
  bool written = writePng(path, pixels);

  std::cout << "seed " << seed << ": " << calls << " calls, " << path << "\n";
  for (int rx = kFirstRegion; rx < kFirstRegion + kRegions; ++rx) {
    // Looks each region up through a column inside it, rx * 150.
    Region* region = world->getRegion(rx * 150.0);
    std::cout << "  region " << rx << ": " << region->biome.at(0).asString() << " / " << region->biome.at(1).asString()
              << ", spot " << region->biomeSpot << ", height " << region->startHeight << "\n";
  }
  for (const auto& [type, count] : objectCounts) std::cout << "  " << type << " x" << count << "\n";
  // The world is closed before the current game is cleared, and the temporary save tree is left
  // for main to remove.
  world->close();
  World::currentGame.reset();
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : ".";
  std::vector<std::int32_t> seeds;
  // strtol reads a non-numeric argument as 0, and the result is cast to 32 bits.
  for (int i = 2; i < argc; ++i) seeds.push_back(static_cast<std::int32_t>(std::strtol(argv[i], nullptr, 10)));
  if (seeds.empty()) seeds = {0, 1, 20231};

  // mkdtemp replaces the trailing XXXXXX in place, which needs the writable buffer that data()
  // gives since C++17.
  std::string pattern = (std::filesystem::temp_directory_path() / "stonewick-render-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::cerr << "Cannot create a temporary folder\n";
    return 1;
  }
  // The game's storage folder becomes the temporary folder for the rest of the run.
  orvane::platform::FileSystem::overrideStorageFolder(std::optional<std::string>(pattern));
  {
    // Without a language the tables log every missing name; only the
    // generator's own messages matter here.
    auto previous = orvane::Log::setSink([](const std::string&) {});
    BlockInfo::initBlockData();
    ObjectInfo::initObjectData();
    orvane::Log::setSink(previous);
  }
  std::error_code ignored;
  // A failure here is ignored; writePng then reports each file it cannot write.
  std::filesystem::create_directories(folder, ignored);
  bool ok = true;
  // render comes first in the && so every seed is drawn even after one fails, while ok remembers
  // any failure.
  for (std::int32_t seed : seeds) ok = render(seed, folder) && ok;
  std::filesystem::remove_all(pattern);
  return ok ? 0 : 1;
}
