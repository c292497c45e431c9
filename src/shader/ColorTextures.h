#pragma once

#include <memory>
#include <string>

namespace orvane {
class ShaderProgram;
}

namespace shader {

// Textured quads tinted per vertex: each corner carries a colour multiplier
// ("color") and an offset added after it ("colorOffset"). The program of
// the game's quad pools.
class ColorTextures {
 public:
  ColorTextures() = delete;

  // The program getShader last gave: made by its first call under each GL
  // context and kept while that context lives.
  static std::shared_ptr<orvane::ShaderProgram> shader;

  static std::shared_ptr<orvane::ShaderProgram> getShader();
  static std::string getVertexShader();
  static std::string getFragmentShader();
};

}  // namespace shader
