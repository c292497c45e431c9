/*
 * Keeps one bitmap-text entity per key in entityCache and reuses it across frames. get updates the
 * text, colour, scale, shader, position and right alignment as needed. updateExpiration ages every
 * entry, and get resets the age of the entry it touches. An entry not asked for in ten updates is
 * dropped.
 */
#include "app/TextCache.h"

#include <cmath>
#include <vector>

#include "app/Fonts.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/shader/BasicFont.h"
#include "shader/ScaledText.h"

namespace {

// 2.0 counts as whole and 1.5 does not; this picks the text shader.
bool isWhole(double n) { return n == std::floor(n); }

// Shifts left by the laid-out width times the scale, so the right edge sits at x. A width of 40 at
// scale 2 moves by -80.
void alignRight(orvane::BitmapFontEntity& entity, double scale) {
  entity.transform.translate(-entity.calculatedWidth * scale, 0);
}

}  // namespace

std::shared_ptr<orvane::BitmapFontEntity> TextCache::get(const std::string& key, const std::string& text,
                                                         std::int32_t layer, const std::optional<orvane::Point>& point,
                                                         std::shared_ptr<orvane::BitmapFont> font,
                                                         const std::optional<orvane::Color>& color,
                                                         std::optional<double> scale,
                                                         std::optional<orvane::TextAlignment> alignment,
                                                         std::optional<double> aliasBleed) {
  orvane::TextAlignment align = alignment.value_or(orvane::TextAlignment::LEFT);
  bool changed = false;
  auto found = entityCache.find(key);
  if (found != entityCache.end()) {
    Entry& entry = found->second;
    entry.entity->textAlignment = align;
    // changed tells the alignment step at the end whether the width may differ. The expiry goes
    // back to 10 on every get.
    changed = entry.entity->utf8Text() != text;
    entry.entity->setText(text);
    entry.expires = 10;
    // The colour is pushed to the entity only when it is given and differs from the stored one.
    if (color && !color->equals(entry.color)) {
      entry.entity->setColor(*color);
      entry.color = *color;
    }
  } else {
    orvane::Color made = color.value_or(orvane::Color(0xFF000000u));
    if (!font) font = Fonts::get_jaggedDreams();
    Entry entry;
    entry.entity = std::make_shared<orvane::BitmapFontEntity>(font, text, made, align);
    entry.color = made;
    entry.entity->layer = layer;
    found = entityCache.emplace(key, std::move(entry)).first;
  }
  Entry& entry = found->second;
  orvane::BitmapFontEntity& entity = *entry.entity;

  if (aliasBleed && *aliasBleed != entry.aliasBleed) entry.aliasBleed = *aliasBleed;

  // A new scale rebuilds the transform: reset, scale, then position from the point, or else the
  // previous position, keeping z.
  if (scale && (!entry.scale || *entry.scale != *scale)) {
    double s = *scale;
    double x = point ? point->x : entity.transform.getX();
    double y = point ? point->y : entity.transform.getY();
    double z = entity.transform.getZ();
    entity.transform.reset();
    entity.transform.scale(s, s, s);
    entity.transform.setPosition(x, y, z);
    // Without a previous scale, the entity counts as whole-scaled. A first scale of 2 keeps the
    // current shader, and a later 1.5 switches to ScaledText. At the default aliasBleed of 1.5,
    // its uniform becomes 0.75.
    bool wasWhole = !entry.scale || isWhole(*entry.scale);
    if (isWhole(s) != wasWhole) {
      if (isWhole(s)) {
        entity.shaderProgram = orvane::shader::BasicFont::getShader(orvane::shader::BlendMode::NORMAL);
      } else {
        entity.shaderProgram = shader::ScaledText::getShader();
        entity.setUniform("aliasBleed", entry.aliasBleed * 0.5);
      }
      entity.updateShaderAttribs();
    }
    entry.scale = s;
    if (align == orvane::TextAlignment::RIGHT) alignRight(entity, s);
    return entry.entity;
  }

  double s = scale.value_or(0);
  // Only a point that differs from the current position moves the entity and re-applies right
  // alignment.
  if (point && (entity.transform.getX() != point->x || entity.transform.getY() != point->y)) {
    entry.point = *point;
    entity.transform.setPosition(point->x, point->y, entity.transform.getZ());
    if (align == orvane::TextAlignment::RIGHT) alignRight(entity, s);
    return entry.entity;
  }
  if (changed && align == orvane::TextAlignment::RIGHT) alignRight(entity, s);
  return entry.entity;
}

void TextCache::updateExpiration() {
  std::vector<std::string> expired;
  // Keys are collected first and erased afterwards, because erasing inside the loop would
  // invalidate the iterator. An entry at 10 goes on the tenth update without a get.
  for (auto& [key, entry] : entityCache) {
    entry.expires -= 1;
    if (entry.expires <= 0) expired.push_back(key);
  }
  // Dropping the entry drops the cache's hold on the entity: its quad pool
  // and GL buffers go with the last holder.
  for (const std::string& key : expired) entityCache.erase(key);
}
