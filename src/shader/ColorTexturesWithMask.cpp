#include "shader/ColorTexturesWithMask.h"

#include "orvane/ShaderProgram.h"
#include "shader/GameShaderText.h"

namespace shader {

std::shared_ptr<orvane::ShaderProgram> ColorTexturesWithMask::shader;

std::shared_ptr<orvane::ShaderProgram> ColorTexturesWithMask::getShader() {
  if (!shader) shader = GameShaderText::colorTexturesProgram("shader.color_textures_with_mask", true);
  return shader;
}

std::string ColorTexturesWithMask::getVertexShader() { return GameShaderText::colorTexturesVertexShader(true); }

std::string ColorTexturesWithMask::getFragmentShader() { return GameShaderText::colorTexturesFragmentShader(true); }

}  // namespace shader
