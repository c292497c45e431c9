#pragma once

#include <initializer_list>
#include <memory>
#include <string>

namespace orvane {
class ShaderProgram;
}

namespace shader {

// GLSL ES 1.00 pieces shared by the game's own programs.
class GameShaderText {
 public:
  GameShaderText() = delete;

  // `vec4 sampleClip(vec4 clip)`: the texel under the fragment's place in a
  // texture rectangle (x, y, width, height in texels). A uv past 1 repeats
  // the rectangle; the place is kept half a texel inside it, so filtering
  // never reaches the neighbouring texture of the atlas. Needs the varying
  // "uvPositionF" and the uniforms "texture" and "texSize".
  static std::string sampleClipFunction();

  // The vertex stage of the quad programs: passes "uvPosition", "texClip"
  // and each named per-vertex vec4 on to its "…F" varying.
  static std::string quadVertexShader(std::initializer_list<const char*> extraVec4s);

  // The quad pools' program: textured quads tinted per vertex by "color" and
  // "colorOffset"; with `masked`, each quad's alpha is also multiplied by the
  // alpha of a second atlas rectangle, "maskClip" (a width of 0 turns it
  // off).
  static std::shared_ptr<orvane::ShaderProgram> colorTexturesProgram(const std::string& name, bool masked);
  static std::string colorTexturesVertexShader(bool masked);
  static std::string colorTexturesFragmentShader(bool masked);
};

}  // namespace shader
