#pragma once

#include <memory>
#include <string>

namespace orvane {
class ShaderProgram;
}

namespace shader {

// ColorTextures with a second rectangle of the same texture per vertex
// ("maskClip") whose alpha cuts the texture's: the block-border masks of the
// world's block layers. A mask width of 0 or less means no mask.
class ColorTexturesWithMask {
 public:
  ColorTexturesWithMask() = delete;

  // The program getShader last gave: made by its first call under each GL
  // context and kept while that context lives.
  static std::shared_ptr<orvane::ShaderProgram> shader;

  static std::shared_ptr<orvane::ShaderProgram> getShader();
  static std::string getVertexShader();
  static std::string getFragmentShader();
};

}  // namespace shader
