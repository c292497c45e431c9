#pragma once

#include <memory>
#include <string>

#include "orvane/ShaderProgram.h"
#include "orvane/shader/BlendMode.h"

namespace orvane::shader {

// Text quads, drawn as BasicTexture draws them, clipped to the mask
// rectangle "mask" (x, y, width, height in model space; a width of −1 turns
// the mask off): fragments outside it are discarded.
class BasicFont {
 public:
  BasicFont() = delete;

  static std::shared_ptr<ShaderProgram> getShader(BlendMode mode = BlendMode::NORMAL);
  static std::string getVertexShader();
  static std::string getFragmentShader(BlendMode mode);
};

}  // namespace orvane::shader
