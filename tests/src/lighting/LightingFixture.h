#pragma once

// A world for the lighting tests: its content tables, the lighting atlas made
// afresh, a running application whose frame count the test sets, and helpers
// to build rooms and read baked light maps back.

#include <cstdint>
#include <string>

#include "lighting/Lighting.h"
#include "orvane/Image.h"
#include "orvane/Orvane.h"
#include "src/world/WorldFixture.h"

class LightingTestBase : public WorldTestBase {
 protected:
  void SetUp() override {
    WorldTestBase::SetUp();
    Lighting::init();
    Lighting::currentIndex = 0;
    Lighting::chunksLitThisFrame = 0;
    Lighting::lightingCache.clear();
    Lighting::lastLightingCacheClear = 0;
    setTime(25);
  }

  void setTime(double timeOfDay) { world->weatherAndTime.timeOfDay = timeOfDay; }

  // Fills columns x0..x1 and rows y0..y1 (inclusive) on both layers without
  // redrawing or relighting anything.
  void fill(int x0, int y0, int x1, int y1, const std::string& fg, const std::string& bg) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        world->setFG(x, y, fg, false);
        world->setBG(x, y, bg, false);
      }
    }
  }

  // A chunk's baked light map at pixel (px, py), opaque.
  std::uint32_t mapPixel(const WorldChunk& chunk, int px, int py) {
    const orvane::Point& uv = Lighting::getUV(chunk.lightingIndex);
    return 0xFF000000u | Lighting::image->getPixel(uv.x + px, uv.y + py);
  }
  // The same for the light map pixel of block (x, y) of the chunk's area.
  std::uint32_t blockPixel(const WorldChunk& chunk, int x, int y) {
    return mapPixel(chunk, x - chunk.chunkX * 8 + 2, chunk.chunkY * 8 + 9 - y);
  }
  // The brightness of a light-map colour: the sum of its channels.
  static int brightness(std::uint32_t c) {
    return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF));
  }

  orvane::Orvane app;
};
