#pragma once

#include <memory>
#include <string>

namespace orvane {
class ShaderProgram;
}

namespace shader {

// The light map seen through blocks: samples snap to the centre of a
// 1\/"blockiness" texel block and are blurred with their four neighbours.
class LightingShader {
 public:
  LightingShader() = delete;

  // The program getShader last gave: made by its first call under each GL
  // context and kept while that context lives.
  static std::shared_ptr<orvane::ShaderProgram> shader;

  static std::shared_ptr<orvane::ShaderProgram> getShader();
  static std::string getVertexShader();
  static std::string getFragmentShader();
};

}  // namespace shader
