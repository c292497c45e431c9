// The quad operations of the scene base. They fill the shared scratch
// objects and hand them to the pool, which copies the numbers, so no quad
// allocates geometry of its own.
#include <vector>

#include "orvane/QuadPoolEntity.h"
#include "scenes/Scene_Base.h"

namespace scenes {
namespace {

// One set of per-vertex values reused by every tinted quad: the pool copies
// them at once, and the drawing operations are not reentrant anyway.
orvane::QuadPoolEntity::AttribValues& tintValues(double r, double g, double b, double a, double offsetR,
                                                 double offsetG, double offsetB, double offsetA) {
  static orvane::QuadPoolEntity::AttribValues values{{"color", std::vector<double>(24)},
                                                     {"colorOffset", std::vector<double>(24)}};
  auto fill = [](std::vector<double>& target, double c0, double c1, double c2, double c3) {
    for (std::size_t vertex = 0; vertex < 6; ++vertex) {
      target[vertex * 4] = c0;
      target[vertex * 4 + 1] = c1;
      target[vertex * 4 + 2] = c2;
      target[vertex * 4 + 3] = c3;
    }
  };
  fill(values.find("color")->second, r, g, b, a);
  fill(values.find("colorOffset")->second, offsetR, offsetG, offsetB, offsetA);
  return values;
}

// The quad described by the scratch vector and points 0 to 2.
orvane::PoolQuad scratchQuad(const orvane::QuadPoolEntity::AttribValues* values) {
  orvane::PoolQuad quad;
  quad.position = Scene_Base::tempDrawVector3;
  quad.clipPosition = Scene_Base::tempDrawPoints[0];
  quad.clipSize = Scene_Base::tempDrawPoints[1];
  quad.quadSize = Scene_Base::tempDrawPoints[2];
  quad.attribValues = values;
  return quad;
}

}  // namespace

void Scene_Base::draw_static(orvane::QuadPoolEntity& pool, const orvane::Rectangle& clip, double a, double /*b*/,
                             double /*c*/, double d, double tx, double ty, double redMultiplier,
                             double greenMultiplier, double blueMultiplier, double alphaMultiplier, double redOffset,
                             double greenOffset, double blueOffset, double alphaOffset) {
  double width = clip.get_width(), height = clip.get_height();
  tempDrawVector3.set(tx, ty, 0);
  tempDrawPoints[0].set(clip.x, clip.y);
  tempDrawPoints[1].set(width, height);
  tempDrawPoints[2].set(a * width, d * height);
  if (redMultiplier == -1) {
    pool.addQuad(scratchQuad(nullptr), true);
    return;
  }
  const auto& values = tintValues(redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier, redOffset / 255,
                                  greenOffset / 255, blueOffset / 255, alphaOffset);
  pool.addQuad(scratchQuad(&values), true);
}

void Scene_Base::fillRect_static(orvane::QuadPoolEntity& pool, const orvane::Rectangle& rect, std::uint32_t color) {
  tempDrawVector3.set(rect.x, rect.y, 0);
  // One texel whose colour the zero multipliers cancel: the offset alone
  // paints the rectangle.
  tempDrawPoints[0].set(0, 0);
  tempDrawPoints[1].set(1, 1);
  tempDrawPoints[2].set(rect.get_width(), rect.get_height());
  auto channel = [color](int shift) { return static_cast<double>((color >> shift) & 0xFFu) / 255; };
  const auto& values = tintValues(0, 0, 0, 0, channel(16), channel(8), channel(0), channel(24));
  pool.addQuad(scratchQuad(&values), true);
}

void Scene_Base::copyPixels_static(orvane::QuadPoolEntity& pool, const orvane::Rectangle& source,
                                   const orvane::Rectangle& sourceRect, const orvane::Point& destPoint,
                                   double scale) {
  // The destination first: callers may pass scratch point 0 as destPoint.
  tempDrawVector3.set(destPoint.x, destPoint.y, 0);
  double width = sourceRect.get_width(), height = sourceRect.get_height();
  tempDrawPoints[0].set(source.x + sourceRect.x, source.y + sourceRect.y);
  tempDrawPoints[1].set(width, height);
  tempDrawPoints[2].set(scale * width, scale * height);
  pool.addQuad(scratchQuad(nullptr), true);
}

}  // namespace scenes
