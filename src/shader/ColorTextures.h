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

  // Made by the first getShader and kept for the rest of the run.
  static std::shared_ptr<orvane::ShaderProgram> shader;

  static std::shared_ptr<orvane::ShaderProgram> getShader();
  static std::string getVertexShader();
  static std::string getFragmentShader();
};

}  // namespace shader
