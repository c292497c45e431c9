#pragma once

#include <memory>
#include <string>

namespace orvane {
class ShaderProgram;
}

namespace shader {

// Bitmap text drawn at a fractional scale: vertices snap to whole units and
// the glyph texels are blended towards their neighbours by "aliasBleed",
// then sharpened back (square root, stronger alpha). "mask" clips to a
// rectangle in the entity's own units; width -1 is no mask.
class ScaledText {
 public:
  ScaledText() = delete;

  // The program getShader last gave: made by its first call under each GL
  // context and kept while that context lives.
  static std::shared_ptr<orvane::ShaderProgram> shader;

  static std::shared_ptr<orvane::ShaderProgram> getShader();
  static std::string getVertexShader();
  static std::string getFragmentShader();
};

}  // namespace shader
