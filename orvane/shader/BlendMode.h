#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orvane::shader {

// How a drawable combines with what is already drawn. NORMAL and ADD are GL
// blending alone; every other mode is computed in the fragment shader from
// the source and a copy of the target (the "background").
enum class BlendMode : std::int32_t {
  NORMAL = 0,
  ADD = 1,
  MULTIPLY = 2,
  SUBTRACT = 3,
  DARKEN = 4,
  COLOR_BURN = 5,
  LINEAR_BURN = 6,
  LIGHTEN = 7,
  SCREEN = 8,
  COLOR_DODGE = 9,
  OVERLAY = 10,
  SOFT_LIGHT = 11,
  HARD_LIGHT = 12,
  VIVID_LIGHT = 13,
  LINEAR_LIGHT = 14,
  PIN_LIGHT = 15,
  DIFFERENCE = 16,
  EXCLUSION = 17,
};

inline constexpr std::int32_t kBlendModeCount = 18;

// "NORMAL", "ADD", … — part of the built-in shaders' program ids.
constexpr std::string_view blendModeName(BlendMode mode) {
  constexpr std::array<std::string_view, kBlendModeCount> names{
      "NORMAL",      "ADD",         "MULTIPLY",     "SUBTRACT",    "DARKEN",     "COLOR_BURN",
      "LINEAR_BURN", "LIGHTEN",     "SCREEN",       "COLOR_DODGE", "OVERLAY",    "SOFT_LIGHT",
      "HARD_LIGHT",  "VIVID_LIGHT", "LINEAR_LIGHT", "PIN_LIGHT",   "DIFFERENCE", "EXCLUSION"};
  auto index = static_cast<std::int32_t>(mode);
  return index >= 0 && index < kBlendModeCount ? names[static_cast<std::size_t>(index)] : std::string_view("NORMAL");
}

}  // namespace orvane::shader
