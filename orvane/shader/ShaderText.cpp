/*
 * Assembles GLSL text for the built-in fragment stages from fixed pieces. Every piece goes through
 * lines, which puts CRLF before each line, so pieces can be joined in any order and each still
 * starts on a new line. Blend modes split in two: those with a per-channel formula get a
 * blendChannel helper applied to x, y and z, and the rest get one vec3 expression. blendedMain
 * joins the helper, the two samples, an optional mask test and the formula into one main().
 */
#include "orvane/shader/ShaderText.h"

namespace orvane::shader {
namespace {

// The per-channel formulas, as the body of `float blendChannel(float s, float d)`.
std::string_view channelBody(BlendMode mode) {
  // An empty view means the mode has no per-channel formula, and both blendFunctions and
  // blendFormula test for that. Example for OVERLAY with s = 0.8 and d = 0.3: d <= 0.5, so the
  // result is 2.0 * 0.8 * 0.3 = 0.48.
  switch (mode) {
    case BlendMode::COLOR_BURN:
      return "return (s == 0.0) ? 0.0 : (1.0 - ((1.0 - d) / s));";
    case BlendMode::COLOR_DODGE:
      return "return (s == 1.0) ? 1.0 : min(1.0, d / (1.0 - s));";
    case BlendMode::OVERLAY:
      return "return (d <= 0.5) ? (2.0 * s * d) : (1.0 - 2.0 * (1.0 - d) * (1.0 - s));";
    case BlendMode::SOFT_LIGHT:
      return "if (s <= 0.5) return d - (1.0 - 2.0 * s) * d * (1.0 - d);\r\n"
             "\tif (d <= 0.25) return d + (2.0 * s - 1.0) * (4.0 * d * (4.0 * d + 1.0) * (d - 1.0) + 7.0 * d);\r\n"
             "\treturn d + (2.0 * s - 1.0) * (sqrt(d) - d);";
    case BlendMode::HARD_LIGHT:
      return "return (s <= 0.5) ? (2.0 * s * d) : (1.0 - 2.0 * (1.0 - s) * (1.0 - d));";
    case BlendMode::VIVID_LIGHT:
      return "return (s <= 0.5) ? (1.0 - (1.0 - d) / (2.0 * s)) : (d / (2.0 * (1.0 - s)));";
    case BlendMode::PIN_LIGHT:
      return "return (s > 0.5) ? max(d, 2.0 * (s - 0.5)) : min(d, 2.0 * s);";
    default:
      return {};
  }
}

}  // namespace

std::string ShaderText::lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += "\r\n";
    text += line;
  }
  return text;
}

std::string ShaderText::precision() {
  return lines(
      {"#ifdef GL_FRAGMENT_PRECISION_HIGH", "precision highp float;", "#else", "precision mediump float;", "#endif"});
}

std::string ShaderText::backgroundDeclarations() {
  return lines({"uniform sampler2D background;", "uniform vec2 texSizeBG;", "uniform vec4 texClipBG;"});
}

std::string ShaderText::blendFunctions(BlendMode mode) {
  std::string_view body = channelBody(mode);
  if (body.empty()) return {};
  // The helper is plain GLSL that must appear before main() calls it, which is why blendedMain
  // puts it first.
  return lines({"float blendChannel(float s, float d) {"}) + "\r\n\t" + std::string(body) + lines({"}"});
}

std::string ShaderText::blendFormula(BlendMode mode) {
  if (!channelBody(mode).empty()) {
    return "vec3(blendChannel(src.x, dst.x), blendChannel(src.y, dst.y), blendChannel(src.z, dst.z))";
  }
  switch (mode) {
    case BlendMode::ADD:
      return "src + dst";
    case BlendMode::MULTIPLY:
      return "src * dst";
    case BlendMode::SUBTRACT:
      return "src - dst";
    case BlendMode::DARKEN:
      return "min(src, dst)";
    case BlendMode::LINEAR_BURN:
      return "(src + dst) - 1.0";
    case BlendMode::LIGHTEN:
      return "max(src, dst)";
    case BlendMode::SCREEN:
      return "(src + dst) - (src * dst)";
    case BlendMode::LINEAR_LIGHT:
      return "2.0 * src + dst - 1.0";
    case BlendMode::DIFFERENCE:
      return "abs(dst - src)";
    case BlendMode::EXCLUSION:
      return "src + dst - 2.0 * src * dst";
    default:
      // NORMAL, and any other mode without a formula here, passes the source colour through
      // unchanged.
      return "src";
  }
}

std::string ShaderText::blendedMain(BlendMode mode, std::string_view sourceCoordinate, std::string_view maskTest) {
  std::string text = blendFunctions(mode);
  text += lines({"void main(void) {"});
  // The background is sampled with the same clip-and-wrap arithmetic as the source, but through
  // texClipBG and texSizeBG.
  text += "\r\n\tvec4 src1 = texture2D(texture, " + std::string(sourceCoordinate) + ");";
  text +=
      lines({"\tvec4 dst1 = texture2D(background, mod((uvPositionF * texClipBG.zw + texClipBG.xy) / "
             "texSizeBG.xy, 1.0));",
             "\tvec3 src = src1.rgb;", "\tvec3 dst = dst1.rgb;"});
  // A given mask test sits between the samples and the mix; an empty one adds no line.
  if (!maskTest.empty()) text += "\r\n\t" + std::string(maskTest);
  text += "\r\n\tvec4 mixedColor = vec4(" + blendFormula(mode) + ", src1.a);";
  // The mixed colour keeps the source alpha. color then scales all four channels before the offset
  // is added and the sum is clamped to 0..1.
  text += lines({"\tgl_FragColor = clamp(colorOffset + color * mixedColor, 0.0, 1.0);", "}"});
  return text;
}

std::string ShaderText::tintPremultiplied() {
  // Example: src (0.4, 0.2, 0, 0.5) with color (1, 1, 1, 0.5) becomes straight (0.8, 0.4, 0, 0.5),
  // then tinted (0.8, 0.4, 0, 0.25), then premultiplied (0.2, 0.1, 0, 0.25).
  return lines({"\tif (src.a > 0.0) src.rgb /= src.a;", "\tsrc.rgba *= color;", "\tsrc.rgb *= src.a;"});
}

}  // namespace orvane::shader
