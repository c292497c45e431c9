/*
 * Draws random whole numbers in a range and builds pooled quad entities that use the game's colour
 * shaders.
 */
#include "SW2Helpers.h"

#include <cmath>
#include <vector>

#include "orvane/QuadPoolEntity.h"
#include "orvane/Random.h"
#include "shader/ColorTextures.h"
#include "shader/ColorTexturesWithMask.h"

std::int32_t SW2Helpers::randomNumber(double a, double b) {
  double r = orvane::Random::next();
  // Example: with a = 1, b = 6 and r = 0.5, the result is floor(6 * 0.5 + 1) = 4.
  return static_cast<std::int32_t>(std::floor((b - a + 1) * r + a));
}

std::shared_ptr<orvane::QuadPoolEntity> SW2Helpers::createQuadPoolEntity(std::shared_ptr<orvane::Image> texture,
                                                                         std::int32_t layer, bool withMask) {
  // Opaque white and no offset: the quads show the texture untinted until
  // told otherwise.
  orvane::QuadPoolEntity::AttribDefaults attributes{{"color", std::vector<double>(24, 1.0)},
                                                    {"colorOffset", std::vector<double>(24, 0.0)}};
  // Only the masked shader gets a mask clip attribute, and it defaults to zero.
  if (withMask) attributes.emplace_back("maskClip", std::vector<double>(24, 0.0));
  auto program = withMask ? shader::ColorTexturesWithMask::getShader() : shader::ColorTextures::getShader();
  auto entity = std::make_shared<orvane::QuadPoolEntity>(std::move(texture), orvane::shader::BlendMode::NORMAL,
                                                         std::move(program), std::move(attributes));
  // The entity is marked transparent and drawn with NORMAL blending; the layer comes from the
  // caller.
  entity->isTransparent = true;
  entity->layer = layer;
  return entity;
}
