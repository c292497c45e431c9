#pragma once

#include <memory>
#include <optional>
#include <string>

#include "orvane/Color.h"
#include "orvane/Rectangle.h"
#include "orvane/ShaderProgram.h"
#include "orvane/shader/BlendMode.h"

namespace orvane {
class Entity;
class Image;
}  // namespace orvane

namespace orvane::shader {

// What `BasicTextureSingle::setupEntity` sets besides the image.
struct TextureSingleSetup {
  std::optional<Rectangle> clip;  // the whole image when absent
  std::optional<Color> color;     // (1, 1, 1, 1) when absent
  std::optional<Color> colorOffset;
  bool wrapX = true;
  bool wrapY = true;
  std::shared_ptr<Image> background;  // blended modes only
  std::optional<Rectangle> backgroundClip;
};

// One textured quad whose clip ("texClip") and wrapping ("wrap": per axis 1
// repeats the clip, 0 clamps to the image) are uniforms.
class BasicTextureSingle {
 public:
  BasicTextureSingle() = delete;

  using Setup = TextureSingleSetup;

  static std::shared_ptr<ShaderProgram> getShader(BlendMode mode = BlendMode::NORMAL);
  static std::string getVertexShader();
  static std::string getFragmentShader(BlendMode mode);
  // Binds the image and sets the entity's clip, size, colours, wrapping and,
  // with a background, the background's sampler, clip and size.
  static void setupEntity(Entity& entity, const std::shared_ptr<Image>& image, const Setup& setup = {});
};

}  // namespace orvane::shader
