/*
 * Small stateless helpers: a whole random number in a range, a short month-day-year date text from
 * a calendar struct or from milliseconds since 1970, and a transparent quad pool set up for the
 * game's colour shader, with an optional mask attribute.
 */
#include "app/SW2Helpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orvane/QuadPoolEntity.h"
#include "orvane/Random.h"
#include "shader/ColorTextures.h"
#include "shader/ColorTexturesWithMask.h"

std::int32_t SW2Helpers::randomNumber(double a, double b) {
  double r = orvane::Random::next();
  // With a = 1 and b = 6, r = 0 gives 1, and r just below 1 gives just below 7, which floors to 6.
  return static_cast<std::int32_t>(std::floor((b - a + 1) * r + a));
}

std::string SW2Helpers::dateString(const std::tm& localTime) {
  static const char* const kMonths[] = {"Jan.", "Feb.", "Mar.", "Apr.", "May",  "June",
                                        "July", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
  int month = localTime.tm_mon;
  // An out-of-range month prints as "Jan." instead of indexing past the table. tm_year counts from
  // 1900, hence the addition below.
  if (month < 0 || month > 11) month = 0;
  return std::string(kMonths[month]) + " " + std::to_string(localTime.tm_mday) + ", " +
         std::to_string(localTime.tm_year + 1900);
}

std::string SW2Helpers::dateString(double millisecondsSince1970) {
  // A stored date can be anything; keep it within what time_t and the
  // calendar functions handle.
  double seconds = std::isfinite(millisecondsSince1970) ? std::floor(millisecondsSince1970 / 1000) : 0;
  seconds = std::clamp(seconds, -1.0e13, 1.0e13);
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  // If localtime_r fails, the zeroed struct prints as "Jan. 0, 1900".
  if (!localtime_r(&time, &local)) local = std::tm{};
  return dateString(local);
}

std::shared_ptr<orvane::QuadPoolEntity> SW2Helpers::createQuadPoolEntity(std::shared_ptr<orvane::Image> texture,
                                                                         std::int32_t layer, bool withMask) {
  // Opaque white and no offset: the quads show the texture untinted until
  // told otherwise.
  orvane::QuadPoolEntity::AttribDefaults attributes{{"color", std::vector<double>(24, 1.0)},
                                                    {"colorOffset", std::vector<double>(24, 0.0)}};
  // Each attribute holds 24 values. The mask attribute is added only with a mask, so it matches
  // the program chosen below.
  if (withMask) attributes.emplace_back("maskClip", std::vector<double>(24, 0.0));
  auto program = withMask ? shader::ColorTexturesWithMask::getShader() : shader::ColorTextures::getShader();
  auto entity = std::make_shared<orvane::QuadPoolEntity>(std::move(texture), orvane::shader::BlendMode::NORMAL,
                                                         std::move(program), std::move(attributes));
  entity->isTransparent = true;
  entity->layer = layer;
  return entity;
}
