#include "shader/ColorTextures.h"

#include "orvane/ShaderProgram.h"
#include "shader/GameShaderText.h"

namespace shader {

std::shared_ptr<orvane::ShaderProgram> ColorTextures::shader;

std::shared_ptr<orvane::ShaderProgram> ColorTextures::getShader() {
  if (!shader) shader = GameShaderText::colorTexturesProgram("shader.color_textures", false);
  return shader;
}

std::string ColorTextures::getVertexShader() { return GameShaderText::colorTexturesVertexShader(false); }

std::string ColorTextures::getFragmentShader() { return GameShaderText::colorTexturesFragmentShader(false); }

}  // namespace shader
