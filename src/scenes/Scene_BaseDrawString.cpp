// The text operation of the scene base: one line of cached text, with an
// optional shadow, queued into a scene.
#include "app/Fonts.h"
#include "app/TextCache.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/Color.h"
#include "orvane/Point.h"
#include "orvane/Scene.h"
#include "orvane/TextAlignment.h"
#include "scenes/Scene_Base.h"

namespace scenes {

std::shared_ptr<orvane::BitmapFontEntity> Scene_Base::drawString_static(
    const std::string& text, double x, double y, double size, orvane::Scene& scene, double scale, std::uint32_t color,
    double xShift, std::optional<std::uint32_t> shadowColor, int align, double boxWidth, bool /*flag*/,
    const std::string& keySuffix, std::int32_t layer) {
  double s = scale * size * (1.0 / 33.0);
  orvane::TextAlignment alignment;
  double anchorX;
  if (align == 2) {
    alignment = orvane::TextAlignment::RIGHT;
    anchorX = x + boxWidth;
  } else if (align == 1) {
    alignment = orvane::TextAlignment::CENTER;
    anchorX = x + boxWidth * 0.5;
  } else {
    alignment = orvane::TextAlignment::LEFT;
    anchorX = x + 4 * s;
  }
  double textX = anchorX + xShift * size * 0.5;
  auto font = Fonts::get_jaggedDreams();
  if (shadowColor) {
    orvane::Point shadowAt(textX, y + 2 * s);
    auto shadow = TextCache::get("ts_" + text + keySuffix, text, layer, shadowAt, font,
                                 orvane::Color(0xFF000000u + *shadowColor), s, alignment, 1.5);
    scene.draw(shadow);
  }
  orvane::Point at(textX, y - s);
  auto entity = TextCache::get("t_" + text + keySuffix, text, layer, at, font,
                               orvane::Color(0xFF000000u + color), s, alignment, 1.5);
  scene.draw(entity);
  return entity;
}

}  // namespace scenes
