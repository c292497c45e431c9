#include "orvane/shader/BasicFont.h"

#include "orvane/shader/ProgramCache.h"
#include "orvane/shader/ShaderText.h"

namespace orvane::shader {
namespace {
constexpr std::string_view kMaskTest =
    "if (mask.z != -1.0 && (vertexPositionF.x < mask.x || vertexPositionF.x >= mask.x + mask.z || "
    "vertexPositionF.y < mask.y || vertexPositionF.y >= mask.y + mask.w)) discard;";
}

std::shared_ptr<ShaderProgram> BasicFont::getShader(BlendMode mode) {
  static ProgramCache cache;
  if (mode == BlendMode::ADD) mode = BlendMode::NORMAL;
  return cache.get(mode, [mode] {
    auto program = std::make_shared<ShaderProgram>("orvane.shader.BasicFont." + std::string(blendModeName(mode)),
                                                   getFragmentShader(mode), getVertexShader());
    program->setBuiltInBuffers("vertexPosition", "modelMatrix", "cameraMatrix", "projectionMatrix", "uvPosition");
    program->setAttrib("texClip", "float", 4);
    program->setUniform("texSize", {0, 0}, "float2");
    program->setUniform("color", {1, 1, 1, 1}, "float4");
    program->setUniform("colorOffset", {0, 0, 0, 0}, "float4");
    program->setUniform("mask", {-1, -1, -1, -1}, "float4");
    if (mode != BlendMode::NORMAL) {
      program->setUniform("texClipBG", {0, 0, 0, 0}, "float4");
      program->setUniform("texSizeBG", {0, 0}, "float2");
    }
    return program;
  });
}

std::string BasicFont::getVertexShader() {
  return ShaderText::lines({
      "attribute vec3 vertexPosition;",
      "attribute vec2 uvPosition;",
      "attribute vec4 texClip;",
      "uniform mat4 modelMatrix;",
      "uniform mat4 cameraMatrix;",
      "uniform mat4 projectionMatrix;",
      "varying vec2 uvPositionF;",
      "varying vec4 texClipF;",
      "varying vec3 vertexPositionF;",
      "void main(void) {",
      "\tuvPositionF = uvPosition;",
      "\ttexClipF = texClip;",
      "\tvertexPositionF = vertexPosition;",
      "\tgl_Position = projectionMatrix * cameraMatrix * modelMatrix * vec4(vertexPosition, 1.0);",
      "}",
  });
}

std::string BasicFont::getFragmentShader(BlendMode mode) {
  std::string text = ShaderText::precision() + ShaderText::lines({
                                                   "varying vec2 uvPositionF;",
                                                   "varying vec4 texClipF;",
                                                   "varying vec3 vertexPositionF;",
                                                   "uniform sampler2D texture;",
                                                   "uniform vec2 texSize;",
                                                   "uniform vec4 color;",
                                                   "uniform vec4 colorOffset;",
                                                   "uniform vec4 mask;",
                                               });
  constexpr std::string_view coordinate = "mod((uvPositionF * texClipF.zw + texClipF.xy) / texSize.xy, 1.0)";
  if (mode != BlendMode::NORMAL) {
    return text + ShaderText::backgroundDeclarations() + ShaderText::blendedMain(mode, coordinate, kMaskTest);
  }
  text += ShaderText::lines({"void main(void) {"});
  text += "\r\n\tvec4 src = texture2D(texture, " + std::string(coordinate) + ");";
  text += ShaderText::tintPremultiplied();
  text += "\r\n\t" + std::string(kMaskTest);
  text += ShaderText::lines({"\tgl_FragColor = clamp(colorOffset + src, 0.0, 1.0);", "}"});
  return text;
}

}  // namespace orvane::shader
