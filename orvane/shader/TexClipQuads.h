#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "orvane/ShaderProgram.h"
#include "orvane/shader/BlendMode.h"

namespace orvane::shader {

// The one program behind BasicTexture and BasicFont: textured quads whose
// texel clip comes per vertex in "texClip", tinted by "color" and shifted by
// "colorOffset". With `masked`, fragments outside the model-space rectangle
// "mask" are discarded (a width of -1 turns the mask off).
class TexClipQuads {
 public:
  TexClipQuads() = delete;

  // A new program named "orvane.shader." + className + "." + the mode's name.
  static std::shared_ptr<ShaderProgram> makeProgram(std::string_view className, BlendMode mode, bool masked);
  static std::string vertexShader(bool masked);
  static std::string fragmentShader(BlendMode mode, bool masked);
};

}  // namespace orvane::shader
