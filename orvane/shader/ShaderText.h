#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "orvane/shader/BlendMode.h"

namespace orvane::shader {

// Pieces of GLSL ES 1.00 shared by the built-in shaders. Sources begin with a
// line break and use CRLF line ends.
class ShaderText {
 public:
  ShaderText() = delete;

  // The lines joined, each preceded by CRLF.
  static std::string lines(std::initializer_list<std::string_view> lines);

  // The fragment stages' default float precision: high where the driver has
  // it (texel coordinates in a large atlas and the text mask need it),
  // medium elsewhere.
  static std::string precision();

  // Declarations of a blended fragment stage: the background sampler and its
  // size and clip.
  static std::string backgroundDeclarations();
  // The GLSL functions a mode's formula needs (per-channel helpers); empty
  // for whole-vector formulas.
  static std::string blendFunctions(BlendMode mode);
  // The vec3 expression of the mode's formula over `src` and `dst`.
  static std::string blendFormula(BlendMode mode);
  // The body of a blended fragment stage's main(): samples the source at
  // `sourceCoordinate` and the background, runs `maskTest` (may be empty),
  // mixes by the mode and writes the colour.
  static std::string blendedMain(BlendMode mode, std::string_view sourceCoordinate, std::string_view maskTest);

  // Turns a premultiplied sample straight, tints it by `color` and
  // premultiplies it again. A fully transparent texel has nothing to divide
  // by and stays transparent.
  static std::string tintPremultiplied();
};

}  // namespace orvane::shader
