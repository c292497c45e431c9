#include "shader/GameShaderText.h"

#include "orvane/shader/ShaderText.h"

namespace shader {

using orvane::shader::ShaderText;

std::string GameShaderText::sampleClipFunction() {
  return ShaderText::lines({
      "vec4 sampleClip(vec4 clip) {",
      "\tvec2 l = fract(uvPositionF) * clip.zw;",
      "\tl = clamp(l, min(vec2(0.5), clip.zw - 0.5), max(vec2(0.5), clip.zw - 0.5));",
      "\treturn texture2D(texture, fract((l + clip.xy) / texSize));",
      "}",
  });
}

std::string GameShaderText::quadVertexShader(std::initializer_list<const char*> extraVec4s) {
  std::string text = ShaderText::lines({
      "attribute vec3 vertexPosition;",
      "attribute vec2 uvPosition;",
      "attribute vec4 texClip;",
  });
  for (const char* name : extraVec4s) text += "\r\nattribute vec4 " + std::string(name) + ";";
  text += ShaderText::lines({
      "uniform mat4 modelMatrix;",
      "uniform mat4 cameraMatrix;",
      "uniform mat4 projectionMatrix;",
      "varying vec2 uvPositionF;",
      "varying vec4 texClipF;",
  });
  for (const char* name : extraVec4s) text += "\r\nvarying vec4 " + std::string(name) + "F;";
  text += ShaderText::lines({
      "void main(void) {",
      "\tuvPositionF = uvPosition;",
      "\ttexClipF = texClip;",
  });
  for (const char* name : extraVec4s) text += "\r\n\t" + std::string(name) + "F = " + name + ";";
  text += ShaderText::lines({
      "\tgl_Position = projectionMatrix * cameraMatrix * modelMatrix * vec4(vertexPosition, 1.0);",
      "}",
  });
  return text;
}

}  // namespace shader
