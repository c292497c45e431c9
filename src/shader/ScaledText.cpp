/*
 * Builds the program for bitmap text at a fractional scale under each GL context, and keeps the
 * last one in the static shader field. The vertex stage rounds each position and hands the rounded
 * model-space position on for the mask test. The fragment stage samples the glyph with weighted
 * neighbours, sharpens it, tints it and applies the mask. With getShader's defaults, text is drawn
 * untinted and unmasked.
 */
#include "shader/ScaledText.h"

#include "orvane/ShaderProgram.h"
#include "orvane/shader/ProgramCache.h"
#include "orvane/shader/ShaderText.h"
#include "shader/GameShaderText.h"

namespace shader {

using orvane::ShaderProgram;
using orvane::shader::ShaderText;

std::shared_ptr<ShaderProgram> ScaledText::shader;

std::shared_ptr<ShaderProgram> ScaledText::getShader() {
  // Kept while the context that built it lives, and built anew under a later one.
  static orvane::shader::ProgramCache programs;
  shader = programs.get(orvane::shader::BlendMode::NORMAL, [] {
    auto program = std::make_shared<ShaderProgram>("shader.ScaledText", getFragmentShader(), getVertexShader());
    program->setBuiltInBuffers("vertexPosition", "modelMatrix", "cameraMatrix", "projectionMatrix", "uvPosition");
    program->setAttrib("texClip", "float", 4);
    program->setUniform("texSize", {0, 0}, "float2");
    program->setUniform("color", {1, 1, 1, 1}, "float4");
    program->setUniform("colorOffset", {0, 0, 0, 0}, "float4");
    program->setUniform("aliasBleed", 0.4, "float");
    // The fragment stage compares mask.z with -1.0 exactly, so any other width clips, and a width
    // of 0 discards every fragment.
    program->setUniform("mask", {-1, -1, -1, -1}, "float4");
    return program;
  });
  return shader;
}

// floor(p + 0.5) rounds halves up: 2.5 becomes 3, and -2.5 becomes -2.
std::string ScaledText::getVertexShader() {
  // Whole units keep the glyphs on the pixel grid whatever the scale.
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
      "\tvec3 p = floor(vertexPosition + 0.5);",
      "\tuvPositionF = uvPosition;",
      "\ttexClipF = texClip;",
      "\tvertexPositionF = p;",
      "\tgl_Position = projectionMatrix * cameraMatrix * modelMatrix * vec4(p, 1.0);",
      "}",
  });
}

std::string ScaledText::getFragmentShader() {
  // With aliasBleed 0.4 and a texel fraction of (0.5, 0), f is (0.2, 0), giving 0.8 of the texel
  // under the point and 0.2 of the one half a texel to the right. The four weights always sum to
  // 1. The square root lifts partial coverage, turning 0.25 into 0.5. A colour alpha of 1 times
  // 1.3 clamps back to 1, so only colour alphas below about 0.77 gain. Fragments on the mask's
  // right and bottom edges fall outside it.
  return ShaderText::precision() +
         ShaderText::lines({
             "varying vec2 uvPositionF;",
             "varying vec4 texClipF;",
             "varying vec3 vertexPositionF;",
             "uniform sampler2D texture;",
             "uniform vec2 texSize;",
             "uniform vec4 color;",
             "uniform vec4 colorOffset;",
             "uniform float aliasBleed;",
             "uniform vec4 mask;",
             "void main(void) {",
             "\tvec2 u = uvPositionF * texClipF.zw + texClipF.xy;",
             // Below 1 the weights lean to the texel under the sample point:
             // less blur than a plain bilinear blend.
             "\tvec2 f = fract(u) * aliasBleed;",
             "\tvec4 src = texture2D(texture, u / texSize) * (1.0 - f.x) * (1.0 - f.y)",
             "\t\t+ texture2D(texture, (u + vec2(0.5, 0.0)) / texSize) * f.x * (1.0 - f.y)",
             "\t\t+ texture2D(texture, (u + vec2(0.0, 0.5)) / texSize) * (1.0 - f.x) * f.y",
             "\t\t+ texture2D(texture, (u + vec2(0.5, 0.5)) / texSize) * f.x * f.y;",
             "\tsrc = sqrt(clamp(src, 0.0, 1.0));",
             "\tsrc.rgb /= max(src.a, 0.00001);",
             // The stronger alpha gives back the clarity the blend took.
             "\tsrc *= clamp(color * vec4(1.0, 1.0, 1.0, 1.3), 0.0, 1.0);",
             "\tsrc.rgb *= src.a;",
             "\tif (mask.z != -1.0 && (vertexPositionF.x < mask.x || vertexPositionF.y < mask.y || "
             "vertexPositionF.x >= mask.x + mask.z || vertexPositionF.y >= mask.y + mask.w)) discard;",
             "\tgl_FragColor = clamp(colorOffset + src, 0.0, 1.0);",
             "}",
         });
}

}  // namespace shader
