/*
 * Builds and configures the single-quad texture program, whose clip, size, colours and wrapping
 * are uniforms rather than per-vertex data. getShader compiles one program per blend mode into a
 * function-static cache and gives each program default uniform values. setupEntity then binds an
 * image to an entity and overwrites those uniforms from a Setup. Blended modes also sample a
 * second texture, the background, and need its clip and size set as well.
 */
#include "orvane/shader/BasicTextureSingle.h"

#include "orvane/Entity.h"
#include "orvane/Image.h"
#include "orvane/shader/ProgramCache.h"
#include "orvane/shader/ShaderText.h"

namespace orvane::shader {

std::shared_ptr<ShaderProgram> BasicTextureSingle::getShader(BlendMode mode) {
  static ProgramCache cache;
  // ADD is folded into NORMAL before the cache lookup, so both share one cached entry.
  if (mode == BlendMode::ADD) mode = BlendMode::NORMAL;
  return cache.get(mode, [mode] {
    auto program =
        std::make_shared<ShaderProgram>("orvane.shader.BasicTextureSingle." + std::string(blendModeName(mode)),
                                        getFragmentShader(mode), getVertexShader());
    program->setBuiltInBuffers("vertexPosition", "modelMatrix", "cameraMatrix", "projectionMatrix", "uvPosition");
    program->setUniform("texClip", {0, 0, 0, 0}, "float4");
    program->setUniform("texSize", {0, 0}, "float2");
    program->setUniform("color", {1, 1, 1, 1}, "float4");
    program->setUniform("colorOffset", {0, 0, 0, 0}, "float4");
    program->setUniform("wrap", {1, 1}, "float2");
    // Only blended programs get the background uniforms, matching the extra background
    // declarations that getFragmentShader adds for those modes.
    if (mode != BlendMode::NORMAL) {
      program->setUniform("texClipBG", {0, 0, 0, 0}, "float4");
      program->setUniform("texSizeBG", {0, 0}, "float2");
    }
    return program;
  });
}

std::string BasicTextureSingle::getVertexShader() {
  return ShaderText::lines({
      "attribute vec3 vertexPosition;",
      "attribute vec2 uvPosition;",
      "uniform mat4 modelMatrix;",
      "uniform mat4 cameraMatrix;",
      "uniform mat4 projectionMatrix;",
      "varying vec2 uvPositionF;",
      "void main(void) {",
      "\tuvPositionF = uvPosition;",
      "\tgl_Position = projectionMatrix * cameraMatrix * modelMatrix * vec4(vertexPosition, 1.0);",
      "}",
  });
}

std::string BasicTextureSingle::getFragmentShader(BlendMode mode) {
  std::string text = ShaderText::precision() + ShaderText::lines({
                                                   "varying vec2 uvPositionF;",
                                                   "uniform sampler2D texture;",
                                                   "uniform vec4 texClip;",
                                                   "uniform vec2 texSize;",
                                                   "uniform vec4 color;",
                                                   "uniform vec4 colorOffset;",
                                                   "uniform vec2 wrap;",
                                               });
  if (mode != BlendMode::NORMAL) {
    // For blended modes, main comes from ShaderText, and the sample coordinate passed to it always
    // wraps with mod.
    return text + ShaderText::backgroundDeclarations() +
           ShaderText::blendedMain(mode, "mod((uvPositionF * texClip.zw + texClip.xy) / texSize.xy, 1.0)", "");
  }
  text += ShaderText::lines({
      "void main(void) {",
      "\tvec2 val = (uvPositionF * texClip.zw + texClip.xy) / texSize.xy;",
      "\tvec4 src = texture2D(texture, mod(val, 1.0) * wrap + clamp(val, 0.0, 1.0) * (1.0 - wrap));",
  });
  text += ShaderText::tintPremultiplied();
  // colorOffset is added after tinting, and the sum is clamped to 0..1.
  text += ShaderText::lines({"\tgl_FragColor = clamp(colorOffset + src, 0.0, 1.0);", "}"});
  return text;
}

void BasicTextureSingle::setupEntity(Entity& entity, const std::shared_ptr<Image>& image, const Setup& setup) {
  double width = image->width, height = image->height;
  entity.setTextureBuffer("texture", image);
  if (setup.clip) {
    entity.setUniform("texClip", setup.clip->toArray());
  } else {
    // With no clip given, the clip covers the whole image, (0, 0, width, height).
    entity.setUniform("texClip", {0, 0, width, height});
  }
  entity.setUniform("texSize", {width, height});
  // Each call sets the clip, size, colours and wrap afresh, so fields absent from setup go back to
  // their defaults instead of keeping earlier values.
  entity.setUniform("color", setup.color ? setup.color->toFloatArray() : std::array<double, 4>{1, 1, 1, 1});
  entity.setUniform("colorOffset",
                    setup.colorOffset ? setup.colorOffset->toFloatArray() : std::array<double, 4>{0, 0, 0, 0});
  entity.setUniform("wrap", {setup.wrapX ? 1.0 : 0.0, setup.wrapY ? 1.0 : 0.0});
  // Without a background image, the background sampler, clip and size are left as they were.
  if (setup.background) {
    double bgWidth = setup.background->width, bgHeight = setup.background->height;
    entity.setTextureBuffer("background", setup.background);
    if (setup.backgroundClip) {
      entity.setUniform("texClipBG", setup.backgroundClip->toArray());
    } else {
      entity.setUniform("texClipBG", {0, 0, bgWidth, bgHeight});
    }
    entity.setUniform("texSizeBG", {bgWidth, bgHeight});
  }
}

}  // namespace orvane::shader
