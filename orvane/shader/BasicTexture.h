#pragma once

#include <memory>
#include <string>

#include "orvane/ShaderProgram.h"
#include "orvane/shader/BlendMode.h"

namespace orvane::shader {

// Textured quads whose texture clip (x, y, width, height in texels) comes per
// vertex in the attribute "texClip", tinted by "color" and shifted by
// "colorOffset". One program per blend mode; ADD uses the NORMAL program
// (GL blending does the adding).
class BasicTexture {
 public:
  BasicTexture() = delete;

  static std::shared_ptr<ShaderProgram> getShader(BlendMode mode = BlendMode::NORMAL);
  static std::string getVertexShader();
  static std::string getFragmentShader(BlendMode mode);
};

}  // namespace orvane::shader
