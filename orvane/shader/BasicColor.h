#pragma once

#include <memory>
#include <string>

#include "orvane/ShaderProgram.h"

namespace orvane::shader {

// Flat-coloured geometry in one uniform colour ("color", 0 to 1 a channel).
// One program for every blend mode.
class BasicColor {
 public:
  BasicColor() = delete;

  static std::shared_ptr<ShaderProgram> getShader();
  static std::string getVertexShader();
  static std::string getFragmentShader();
};

}  // namespace orvane::shader
