#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvane {
class Matrix4;
class QuadPoolEntity;
class Rectangle;
}  // namespace orvane

namespace scenes {

// Quads of the world's object layer tinted by the light of a cell: mobs,
// drops, placed objects, particles and the cursor frame.
class LitQuads {
 public:
  using Values = std::map<std::string, std::vector<double>, std::less<>>;

  LitQuads() = delete;

  // The per-vertex "color" of a light (0xAARRGGBB): each channel weighed by
  // the alpha, opaque, the same for all six vertices. One map, overwritten by
  // every call.
  static const Values& color(std::uint32_t light);
  // The texture's whole region drawn as the rectangle (0, 0, its width, its
  // height) with its corners moved by the matrix; a freed quad is reused.
  static void addSprite(orvane::QuadPoolEntity& pool, const orvane::Rectangle& texture, const orvane::Matrix4& matrix,
                        std::uint32_t light);
};

}  // namespace scenes
