/*
 * Builds the per-vertex colour program. The vertex stage passes each vertex's four-float colour
 * attribute through a varying, so it is interpolated across each primitive, and the fragment stage
 * writes it out. getShader compiles the program once, stores it under NORMAL in a function-static
 * cache and returns that same program on later calls.
 */
#include "orvane/shader/BasicVertexColor.h"

#include "orvane/shader/ProgramCache.h"
#include "orvane/shader/ShaderText.h"

namespace orvane::shader {

std::shared_ptr<ShaderProgram> BasicVertexColor::getShader() {
  static ProgramCache cache;
  return cache.get(BlendMode::NORMAL, [] {
    auto program =
        std::make_shared<ShaderProgram>("orvane.shader.BasicVertexColor", getFragmentShader(), getVertexShader());
    program->setBuiltInBuffers("vertexPosition", "modelMatrix", "cameraMatrix", "projectionMatrix");
    // Registers "color" as a 4-component float attribute, matching the vertex shader's "attribute
    // vec4 color".
    program->setAttrib("color", "float", 4);
    return program;
  });
}

std::string BasicVertexColor::getVertexShader() {
  return ShaderText::lines({
      "attribute vec3 vertexPosition;",
      "attribute vec4 color;",
      "uniform mat4 modelMatrix;",
      "uniform mat4 cameraMatrix;",
      "uniform mat4 projectionMatrix;",
      "varying vec4 colorF;",
      "void main(void) {",
      "\tcolorF = color;",
      "\tgl_Position = projectionMatrix * cameraMatrix * modelMatrix * vec4(vertexPosition, 1.0);",
      "}",
  });
}

std::string BasicVertexColor::getFragmentShader() {
  return ShaderText::precision() + ShaderText::lines({
                                       "varying vec4 colorF;",
                                       "void main(void) {",
                                       "\tgl_FragColor = colorF;",
                                       "}",
                                   });
}

}  // namespace orvane::shader
