#include "shader/ColorTextures.h"

#include "orvane/ShaderProgram.h"
#include "orvane/shader/ProgramCache.h"
#include "shader/GameShaderText.h"

namespace shader {

std::shared_ptr<orvane::ShaderProgram> ColorTextures::shader;

std::shared_ptr<orvane::ShaderProgram> ColorTextures::getShader() {
  // Kept while the context that built it lives, and built anew under a later one.
  static orvane::shader::ProgramCache programs;
  shader = programs.get(orvane::shader::BlendMode::NORMAL,
                        [] { return GameShaderText::colorTexturesProgram("shader.color_textures", false); });
  return shader;
}

std::string ColorTextures::getVertexShader() { return GameShaderText::colorTexturesVertexShader(false); }

std::string ColorTextures::getFragmentShader() { return GameShaderText::colorTexturesFragmentShader(false); }

}  // namespace shader
