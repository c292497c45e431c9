/*
 * Builds the GLSL text of the tinted-quad programs and compiles it into a program.
 * quadVertexShader copies each per-vertex vec4 it is given to a varying of the same name plus "F",
 * and colorTexturesFragmentShader declares those varyings and appends sampleClip. The masked flag
 * switches the vertex list, the fragment varyings and the registered attributes together, so no
 * varying or attribute is declared on one side only.
 */
#include "shader/GameShaderText.h"

#include "orvane/ShaderProgram.h"
#include "orvane/shader/ShaderText.h"

namespace shader {

using orvane::shader::ShaderText;

std::string GameShaderText::sampleClipFunction() {
  // A rectangle 8 texels wide with a uv of 1.25 gives a fract of 0.25, so l is 2.0, inside 0.5 to
  // 7.5. A rectangle 1 texel wide has both bounds at 0.5, so every fragment samples that texel's
  // centre.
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
  // All three loops walk the same list, so each extra attribute gets its varying and its copy in
  // main in the same order. Each added line brings its own leading line break.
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

std::shared_ptr<orvane::ShaderProgram> GameShaderText::colorTexturesProgram(const std::string& name, bool masked) {
  auto program = std::make_shared<orvane::ShaderProgram>(name, colorTexturesFragmentShader(masked),
                                                         colorTexturesVertexShader(masked));
  // These names must match the attributes in the vertex text. texSize starts at (0, 0) and
  // sampleClip divides by it, so a draw needs the atlas size in it.
  program->setBuiltInBuffers("vertexPosition", "modelMatrix", "cameraMatrix", "projectionMatrix", "uvPosition");
  program->setAttrib("texClip", "float", 4);
  program->setAttrib("color", "float", 4);
  program->setAttrib("colorOffset", "float", 4);
  if (masked) program->setAttrib("maskClip", "float", 4);
  program->setUniform("texSize", {0, 0}, "float2");
  return program;
}

std::string GameShaderText::colorTexturesVertexShader(bool masked) {
  return masked ? quadVertexShader({"color", "colorOffset", "maskClip"}) : quadVertexShader({"color", "colorOffset"});
}

std::string GameShaderText::colorTexturesFragmentShader(bool masked) {
  std::string text = ShaderText::precision() + ShaderText::lines({
                                                   "varying vec2 uvPositionF;",
                                                   "varying vec4 texClipF;",
                                                   "varying vec4 colorF;",
                                                   "varying vec4 colorOffsetF;",
                                               });
  if (masked) text += ShaderText::lines({"varying vec4 maskClipF;"});
  // The texel's colour is divided by its alpha, floored so a clear texel divides by no zero, then
  // tinted and multiplied by the new alpha at the end. For example, (0.25, 0, 0, 0.5) gives a red
  // of 0.5, and a colorF alpha of 0.5 then leaves alpha 0.25 and red 0.125.
  text += ShaderText::lines({"uniform sampler2D texture;", "uniform vec2 texSize;"}) + sampleClipFunction() +
          ShaderText::lines({
              "void main(void) {",
              "\tvec4 src = sampleClip(texClipF);",
              "\tsrc.rgb /= max(src.a, 0.00001);",
              "\tsrc *= colorF;",
          });
  if (masked) text += ShaderText::lines({"\tif (maskClipF.z > 0.0) src.a *= sampleClip(maskClipF).a;"});
  return text + ShaderText::lines({
                    "\tsrc.rgb *= src.a;",
                    "\tgl_FragColor = clamp(colorOffsetF + src, 0.0, 1.0);",
                    "}",
                });
}

}  // namespace shader
