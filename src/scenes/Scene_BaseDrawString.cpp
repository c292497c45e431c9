// The text operation of the scene base: one line of cached text, with an
// optional shadow, queued into a scene.
#include <algorithm>

#include "app/Fonts.h"
#include "app/TextCache.h"
#include "orvane/BitmapFont.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/Color.h"
#include "orvane/Point.h"
#include "orvane/Scene.h"
#include "orvane/TextAlignment.h"
#include "scenes/Scene_Base.h"

namespace scenes {
namespace {

// A text of any length is laid out and cached only as far as the target
// shows it. The box counts from the target's left and top edges rather than
// from the text's place, so that a text that moves a little (the hovered
// world row sways) keeps what it shows, and so its cache entry. A target
// without a size yet cuts nothing.
std::string visibleOnScene(const std::string& text, const orvane::BitmapFont& font, double x, double top, double scale,
                           const orvane::Scene& scene) {
  const double width = scene.get_width(), height = scene.get_height();
  if (width <= 0 || height <= 0 || !(scale > 0)) return text;
  return font.visiblePart(text, (width - std::min(x, 0.0)) / scale, (height - std::min(top, 0.0)) / scale);
}

}  // namespace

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
  // Centred and right-aligned text place their lines by their whole width,
  // so they are laid out whole; no world name is drawn so.
  std::string cut;
  if (alignment == orvane::TextAlignment::LEFT) cut = visibleOnScene(text, *font, textX, y - s, s, scene);
  const std::string& shown = alignment == orvane::TextAlignment::LEFT ? cut : text;
  if (shadowColor) {
    orvane::Point shadowAt(textX, y + 2 * s);
    auto shadow = TextCache::get("ts_" + shown + keySuffix, shown, layer, shadowAt, font,
                                 orvane::Color(0xFF000000u + *shadowColor), s, alignment, 1.5);
    scene.draw(shadow);
  }
  orvane::Point at(textX, y - s);
  auto entity = TextCache::get("t_" + shown + keySuffix, shown, layer, at, font,
                               orvane::Color(0xFF000000u + color), s, alignment, 1.5);
  scene.draw(entity);
  return entity;
}

}  // namespace scenes
