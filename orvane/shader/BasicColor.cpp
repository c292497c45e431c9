/*
 * Builds the single-colour program. The vertex stage applies the model, camera and projection
 * matrices, and the fragment stage writes the uniform colour. getShader compiles the program on
 * first use, stores it under NORMAL in a function-static cache and returns that same program on
 * later calls.
 */
#include "orvane/shader/BasicColor.h"

#include "orvane/shader/ProgramCache.h"
#include "orvane/shader/ShaderText.h"

namespace orvane::shader {

std::shared_ptr<ShaderProgram> BasicColor::getShader() {
  static ProgramCache cache;
  return cache.get(BlendMode::NORMAL, [] {
    auto program = std::make_shared<ShaderProgram>("orvane.shader.BasicColor", getFragmentShader(), getVertexShader());
    program->setBuiltInBuffers("vertexPosition", "modelMatrix", "cameraMatrix", "projectionMatrix");
    // The default is opaque white, at 0 to 1 per channel, until an entity sets its own colour.
    program->setUniform("color", {1, 1, 1, 1}, "float4");
    return program;
  });
}

std::string BasicColor::getVertexShader() {
  return ShaderText::lines({
      "attribute vec3 vertexPosition;",
      "uniform mat4 modelMatrix;",
      "uniform mat4 cameraMatrix;",
      "uniform mat4 projectionMatrix;",
      "void main(void) {",
      "\tgl_Position = projectionMatrix * cameraMatrix * modelMatrix * vec4(vertexPosition, 1.0);",
      "}",
  });
}

std::string BasicColor::getFragmentShader() {
  return ShaderText::precision() + ShaderText::lines({
                                       "uniform vec4 color;",
                                       "void main(void) {",
                                       "\tgl_FragColor = color;",
                                       "}",
                                   });
}

}  // namespace orvane::shader
