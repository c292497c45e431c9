#include "shader/ColorTexturesWithMask.h"

#include "orvane/ShaderProgram.h"
#include "orvane/shader/ShaderText.h"
#include "shader/GameShaderText.h"

namespace shader {

using orvane::ShaderProgram;
using orvane::shader::ShaderText;

std::shared_ptr<ShaderProgram> ColorTexturesWithMask::shader;

std::shared_ptr<ShaderProgram> ColorTexturesWithMask::getShader() {
  if (shader) return shader;
  shader = std::make_shared<ShaderProgram>("shader.color_textures_with_mask", getFragmentShader(), getVertexShader());
  shader->setBuiltInBuffers("vertexPosition", "modelMatrix", "cameraMatrix", "projectionMatrix", "uvPosition");
  shader->setAttrib("texClip", "float", 4);
  shader->setAttrib("color", "float", 4);
  shader->setAttrib("colorOffset", "float", 4);
  shader->setAttrib("maskClip", "float", 4);
  shader->setUniform("texSize", {0, 0}, "float2");
  return shader;
}

std::string ColorTexturesWithMask::getVertexShader() {
  return GameShaderText::quadVertexShader({"color", "colorOffset", "maskClip"});
}

std::string ColorTexturesWithMask::getFragmentShader() {
  return ShaderText::precision() +
         ShaderText::lines({
             "varying vec2 uvPositionF;",
             "varying vec4 texClipF;",
             "varying vec4 colorF;",
             "varying vec4 colorOffsetF;",
             "varying vec4 maskClipF;",
             "uniform sampler2D texture;",
             "uniform vec2 texSize;",
         }) +
         GameShaderText::sampleClipFunction() +
         ShaderText::lines({
             "void main(void) {",
             "\tvec4 src = sampleClip(texClipF);",
             "\tsrc.rgb /= max(src.a, 0.00001);",
             "\tsrc *= colorF;",
             "\tif (maskClipF.z > 0.0) src.a *= sampleClip(maskClipF).a;",
             "\tsrc.rgb *= src.a;",
             "\tgl_FragColor = clamp(colorOffsetF + src, 0.0, 1.0);",
             "}",
         });
}

}  // namespace shader
