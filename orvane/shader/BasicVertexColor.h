#pragma once

#include <memory>
#include <string>

#include "orvane/ShaderProgram.h"

namespace orvane::shader {

// Geometry with a colour per vertex (attribute "color", four floats, 0 to 1).
class BasicVertexColor {
 public:
  BasicVertexColor() = delete;

  static std::shared_ptr<ShaderProgram> getShader();
  static std::string getVertexShader();
  static std::string getFragmentShader();
};

}  // namespace orvane::shader
