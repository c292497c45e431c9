/*
 * Tints textured quads by a packed light value: addSprite maps a texture-sized rectangle through
 * the matrix into the scene's shared draw array and attaches the colours that color fills.
 */
#include "scenes/LitQuads.h"

#include "orvane/Geom.h"
#include "orvane/Matrix4.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Rectangle.h"
#include "scenes/Scene_Base.h"

namespace scenes {

const LitQuads::Values& LitQuads::color(std::uint32_t light) {
  // One static set serves every call, and each call overwrites it.
  static Values values{{"color", std::vector<double>(24, 1.0)}};
  // Alpha sits in the top byte and scales each channel, then becomes 1: 0x80FF0000 gives red near
  // 0.5.
  const double alpha = static_cast<double>(light >> 24) / 255;
  const double red = static_cast<double>((light >> 16) & 0xFFu) / 255 * alpha;
  const double green = static_cast<double>((light >> 8) & 0xFFu) / 255 * alpha;
  const double blue = static_cast<double>(light & 0xFFu) / 255 * alpha;
  std::vector<double>& color = values.begin()->second;
  for (std::size_t v = 0; v < 6; ++v) {
    color[v * 4] = red;
    color[v * 4 + 1] = green;
    color[v * 4 + 2] = blue;
    color[v * 4 + 3] = 1;
  }
  return values;
}

void LitQuads::addSprite(orvane::QuadPoolEntity& pool, const orvane::Rectangle& texture, const orvane::Matrix4& matrix,
                         std::uint32_t light) {
  const double width = texture.get_width();
  const double height = texture.get_height();
  orvane::Geom::quadMatrixHelper(orvane::Rectangle(0, 0, width, height), matrix, false, Scene_Base::tempDrawArray);
  orvane::QuadPoolEntity::Quad quad;
  quad.clipPosition = orvane::Point(texture.x, texture.y);
  quad.clipSize = orvane::Point(width, height);
  // Six vertices, matching color's six entries.
  quad.vertices = std::span<const double>(Scene_Base::tempDrawArray.data(), 18);
  quad.attribValues = &color(light);
  pool.addQuad(quad, true);
}

}  // namespace scenes
