/*
 * Builds the vertex and fragment source of the textured-quad program and wraps them in a
 * ShaderProgram with its attributes and default uniforms. The vertex stage forwards uv, the
 * per-vertex texel clip and, when masked, the untransformed vertex position. The fragment stage
 * turns uv and clip into a texture coordinate. NORMAL gets its own main() that tints premultiplied
 * texels, while every other mode goes through ShaderText::blendedMain with the background sampler.
 */
#include "orvane/shader/TexClipQuads.h"

#include "orvane/shader/ShaderText.h"

namespace orvane::shader {
namespace {
// The rectangle is half-open, so a fragment at exactly mask.x + mask.z is outside it. A width of
// -1 skips the test entirely, and that is the default makeProgram sets.
constexpr std::string_view kMaskTest =
    "if (mask.z != -1.0 && (vertexPositionF.x < mask.x || vertexPositionF.x >= mask.x + mask.z || "
    "vertexPositionF.y < mask.y || vertexPositionF.y >= mask.y + mask.w)) discard;";
// Example: uv (0.5, 0.5), texClip (32, 64, 16, 16) and texSize (1024, 1024) give (40, 72) / 1024 =
// (0.0390625, 0.0703125). The mod wraps anything past 1 back into the texture.
constexpr std::string_view kCoordinate = "mod((uvPositionF * texClipF.zw + texClipF.xy) / texSize.xy, 1.0)";
}  // namespace

std::shared_ptr<ShaderProgram> TexClipQuads::makeProgram(std::string_view className, BlendMode mode, bool masked) {
  auto program = std::make_shared<ShaderProgram>(
      "orvane.shader." + std::string(className) + "." + std::string(blendModeName(mode)), fragmentShader(mode, masked),
      vertexShader(masked));
  program->setBuiltInBuffers("vertexPosition", "modelMatrix", "cameraMatrix", "projectionMatrix", "uvPosition");
  program->setAttrib("texClip", "float", 4);
  program->setUniform("texSize", {0, 0}, "float2");
  program->setUniform("color", {1, 1, 1, 1}, "float4");
  program->setUniform("colorOffset", {0, 0, 0, 0}, "float4");
  if (masked) program->setUniform("mask", {-1, -1, -1, -1}, "float4");
  // Only blended fragment stages declare the background uniforms, so only they get defaults for
  // them.
  if (mode != BlendMode::NORMAL) {
    program->setUniform("texClipBG", {0, 0, 0, 0}, "float4");
    program->setUniform("texSizeBG", {0, 0}, "float2");
  }
  return program;
}

std::string TexClipQuads::vertexShader(bool masked) {
  std::string text = ShaderText::lines({
      "attribute vec3 vertexPosition;",
      "attribute vec2 uvPosition;",
      "attribute vec4 texClip;",
      "uniform mat4 modelMatrix;",
      "uniform mat4 cameraMatrix;",
      "uniform mat4 projectionMatrix;",
      "varying vec2 uvPositionF;",
      "varying vec4 texClipF;",
  });
  if (masked) text += ShaderText::lines({"varying vec3 vertexPositionF;"});
  text += ShaderText::lines({"void main(void) {", "\tuvPositionF = uvPosition;", "\ttexClipF = texClip;"});
  // The position is passed before any matrix is applied, so the mask compares model-space
  // coordinates.
  if (masked) text += ShaderText::lines({"\tvertexPositionF = vertexPosition;"});
  return text + ShaderText::lines({
                    "\tgl_Position = projectionMatrix * cameraMatrix * modelMatrix * vec4(vertexPosition, 1.0);",
                    "}",
                });
}

std::string TexClipQuads::fragmentShader(BlendMode mode, bool masked) {
  std::string text = ShaderText::precision() + ShaderText::lines({"varying vec2 uvPositionF;", "varying vec4 texClipF;"});
  if (masked) text += ShaderText::lines({"varying vec3 vertexPositionF;"});
  text += ShaderText::lines({
      "uniform sampler2D texture;",
      "uniform vec2 texSize;",
      "uniform vec4 color;",
      "uniform vec4 colorOffset;",
  });
  if (masked) text += ShaderText::lines({"uniform vec4 mask;"});
  std::string_view maskTest = masked ? kMaskTest : "";
  if (mode != BlendMode::NORMAL) {
    return text + ShaderText::backgroundDeclarations() + ShaderText::blendedMain(mode, kCoordinate, maskTest);
  }
  text += ShaderText::lines({"void main(void) {"});
  text += "\r\n\tvec4 src = texture2D(texture, " + std::string(kCoordinate) + ");";
  text += ShaderText::tintPremultiplied();
  // On this path the mask test follows the tint, while the blended path tests before mixing.
  if (masked) text += "\r\n\t" + std::string(kMaskTest);
  text += ShaderText::lines({"\tgl_FragColor = clamp(colorOffset + src, 0.0, 1.0);", "}"});
  return text;
}

}  // namespace orvane::shader
