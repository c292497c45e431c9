/*
 * Builds the program that draws the light map under each GL context, and keeps the last one in the
 * static shader field, which getShader overwrites on every call. The vertex stage is the library's
 * plain textured one. Only the fragment stage is the game's, and getShader registers the uniforms
 * its text declares.
 */
#include "shader/LightingShader.h"

#include "orvane/ShaderProgram.h"
#include "orvane/shader/ProgramCache.h"
#include "orvane/shader/BasicTexture.h"
#include "orvane/shader/ShaderText.h"
#include "shader/GameShaderText.h"

namespace shader {

using orvane::ShaderProgram;
using orvane::shader::ShaderText;

std::shared_ptr<ShaderProgram> LightingShader::shader;

std::shared_ptr<ShaderProgram> LightingShader::getShader() {
  // Kept while the context that built it lives, and built anew under a later one.
  static orvane::shader::ProgramCache programs;
  shader = programs.get(orvane::shader::BlendMode::NORMAL, [] {
    auto program = std::make_shared<ShaderProgram>("shader.lighting", getFragmentShader(), getVertexShader());
    program->setBuiltInBuffers("vertexPosition", "modelMatrix", "cameraMatrix", "projectionMatrix", "uvPosition");
    program->setAttrib("texClip", "float", 4);
    program->setUniform("texSize", {0, 0}, "float2");
    // blockiness divides the texel position in the fragment stage, so it must be above 0 for a
    // draw.
    program->setUniform("blockiness", 0.0, "float");
    return program;
  });
  return shader;
}

std::string LightingShader::getVertexShader() { return orvane::shader::BasicTexture::getVertexShader(); }

std::string LightingShader::getFragmentShader() {
  // Take blockiness 0.25 and a texel position of (13.7, 6.2): 3.425 floors to 3, plus 0.5 is 3.5,
  // and over 0.25 that is 14; for y, 1.55 gives 6. Every texel from 12 to 15 samples at 14. The
  // weights, 0.5 and four times 0.125, sum to 1, so an even light stays as it is. The neighbours
  // lie one texel away, not one block.
  return ShaderText::precision() + ShaderText::lines({
                                       "varying vec2 uvPositionF;",
                                       "varying vec4 texClipF;",
                                       "uniform sampler2D texture;",
                                       "uniform vec2 texSize;",
                                       "uniform float blockiness;",
                                       "vec4 lightAt(vec2 q) {",
                                       "\treturn texture2D(texture, q / texSize);",
                                       "}",
                                       "void main(void) {",
                                       "\tfloat b = blockiness;",
                                       "\tvec2 p = (floor((uvPositionF * texClipF.zw + texClipF.xy) * b) + 0.5) / b;",
                                       "\tvec4 light = 0.5 * lightAt(p) + 0.125 * (lightAt(p - vec2(1.0, 0.0)) + "
                                       "lightAt(p - vec2(0.0, 1.0)) + lightAt(p + vec2(1.0, 0.0)) + "
                                       "lightAt(p + vec2(0.0, 1.0)));",
                                       "\tgl_FragColor = clamp(light, 0.0, 1.0);",
                                       "}",
                                   });
}

}  // namespace shader
