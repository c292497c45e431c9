#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

namespace orvane {
class Image;
class QuadPoolEntity;
}  // namespace orvane

// Helpers shared by the game's scenes and world.
class SW2Helpers {
 public:
  SW2Helpers() = delete;

  // A whole random number from a to b inclusive: floor((b - a + 1) * r + a)
  // with r from the unseeded source (orvane::Random), never the world seed.
  static std::int32_t randomNumber(double a, double b);

  // "Jan. 5, 2024": the month's short name, the day without padding and the
  // year, as the world list shows dates.
  static std::string dateString(const std::tm& localTime);
  // The same for a time in milliseconds since 1970, in local time.
  static std::string dateString(double millisecondsSince1970);

  // A transparent quad pool on the texture, drawn with the game's per-vertex
  // colour program; with a mask, each quad also carries a border-mask
  // rectangle ("maskClip", none by default).
  static std::shared_ptr<orvane::QuadPoolEntity> createQuadPoolEntity(std::shared_ptr<orvane::Image> texture,
                                                                      std::int32_t layer, bool withMask = false);
};
