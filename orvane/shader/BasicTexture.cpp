#include "orvane/shader/BasicTexture.h"

#include "orvane/shader/ProgramCache.h"
#include "orvane/shader/ShaderText.h"

namespace orvane::shader {

std::shared_ptr<ShaderProgram> BasicTexture::getShader(BlendMode mode) {
  static ProgramCache cache;
  if (mode == BlendMode::ADD) mode = BlendMode::NORMAL;
  return cache.get(mode, [mode] {
    auto program = std::make_shared<ShaderProgram>("orvane.shader.BasicTexture." + std::string(blendModeName(mode)),
                                                   getFragmentShader(mode), getVertexShader());
    program->setBuiltInBuffers("vertexPosition", "modelMatrix", "cameraMatrix", "projectionMatrix", "uvPosition");
    program->setAttrib("texClip", "float", 4);
    program->setUniform("texSize", {0, 0}, "float2");
    program->setUniform("color", {1, 1, 1, 1}, "float4");
    program->setUniform("colorOffset", {0, 0, 0, 0}, "float4");
    if (mode != BlendMode::NORMAL) {
      program->setUniform("texClipBG", {0, 0, 0, 0}, "float4");
      program->setUniform("texSizeBG", {0, 0}, "float2");
    }
    return program;
  });
}

std::string BasicTexture::getVertexShader() {
  return ShaderText::lines({
      "attribute vec3 vertexPosition;",
      "attribute vec2 uvPosition;",
      "attribute vec4 texClip;",
      "uniform mat4 modelMatrix;",
      "uniform mat4 cameraMatrix;",
      "uniform mat4 projectionMatrix;",
      "varying vec2 uvPositionF;",
      "varying vec4 texClipF;",
      "void main(void) {",
      "\tuvPositionF = uvPosition;",
      "\ttexClipF = texClip;",
      "\tgl_Position = projectionMatrix * cameraMatrix * modelMatrix * vec4(vertexPosition, 1.0);",
      "}",
  });
}

std::string BasicTexture::getFragmentShader(BlendMode mode) {
  std::string text = ShaderText::precision() + ShaderText::lines({
                                                   "varying vec2 uvPositionF;",
                                                   "varying vec4 texClipF;",
                                                   "uniform sampler2D texture;",
                                                   "uniform vec2 texSize;",
                                                   "uniform vec4 color;",
                                                   "uniform vec4 colorOffset;",
                                               });
  constexpr std::string_view coordinate = "mod((uvPositionF * texClipF.zw + texClipF.xy) / texSize.xy, 1.0)";
  if (mode != BlendMode::NORMAL) {
    return text + ShaderText::backgroundDeclarations() + ShaderText::blendedMain(mode, coordinate, "");
  }
  text += ShaderText::lines({"void main(void) {"});
  text += "\r\n\tvec4 src = texture2D(texture, " + std::string(coordinate) + ");";
  text += ShaderText::tintPremultiplied();
  text += ShaderText::lines({"\tgl_FragColor = clamp(colorOffset + src, 0.0, 1.0);", "}"});
  return text;
}

}  // namespace orvane::shader
