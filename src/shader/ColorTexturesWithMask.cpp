#include "shader/ColorTexturesWithMask.h"

#include "orvane/ShaderProgram.h"
#include "orvane/shader/ProgramCache.h"
#include "shader/GameShaderText.h"

namespace shader {

std::shared_ptr<orvane::ShaderProgram> ColorTexturesWithMask::shader;

std::shared_ptr<orvane::ShaderProgram> ColorTexturesWithMask::getShader() {
  // Kept while the context that built it lives, and built anew under a later one.
  static orvane::shader::ProgramCache programs;
  shader = programs.get(orvane::shader::BlendMode::NORMAL,
                        [] { return GameShaderText::colorTexturesProgram("shader.color_textures_with_mask", true); });
  return shader;
}

std::string ColorTexturesWithMask::getVertexShader() { return GameShaderText::colorTexturesVertexShader(true); }

std::string ColorTexturesWithMask::getFragmentShader() { return GameShaderText::colorTexturesFragmentShader(true); }

}  // namespace shader
