#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "orvane/Color.h"
#include "orvane/Point.h"
#include "orvane/TextAlignment.h"

namespace orvane {
class BitmapFont;
class BitmapFontEntity;
}  // namespace orvane

// Text drawn every frame: one text entity per cache key, laid out again only
// when its text changes, with colour, scale, position and alignment applied,
// and dropped (its drawing resources with it) once it has not been asked for
// in ten frames.
class TextCache {
 public:
  TextCache() = delete;

  struct Entry {
    std::shared_ptr<orvane::BitmapFontEntity> entity;
    std::int32_t expires = 10;
    orvane::Color color;
    double aliasBleed = 1.5;
    std::optional<double> scale;
    std::optional<orvane::Point> point;
  };

  static inline std::map<std::string, Entry> entityCache;

  // The entity of the key, made on first use (font null: the game font;
  // colour null: opaque black; alignment null: left). Layer and font count
  // only when the entry is made.
  static std::shared_ptr<orvane::BitmapFontEntity> get(const std::string& key, const std::string& text,
                                                       std::int32_t layer,
                                                       const std::optional<orvane::Point>& point = std::nullopt,
                                                       std::shared_ptr<orvane::BitmapFont> font = nullptr,
                                                       const std::optional<orvane::Color>& color = std::nullopt,
                                                       std::optional<double> scale = std::nullopt,
                                                       std::optional<orvane::TextAlignment> alignment = std::nullopt,
                                                       std::optional<double> aliasBleed = std::nullopt);
  // One frame older; entries that reach 0 go.
  static void updateExpiration();
};
