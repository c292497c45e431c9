#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/pieces/Attrib.h"
#include "orvane/pieces/OrderedTable.h"
#include "orvane/platform/GLObject.h"

namespace orvane {

class Camera;
class Image;

// A uniform declared on a program. Values are numbers (one element) or arrays
// of numbers (vectors, the 16 values of a matrix); they are copied in, so a
// change is made by setting the uniform again.
struct UniformRecord {
  std::optional<std::string> type;  // "float", "float2", "float3", "float4", "matrix4"
  std::string name;
  std::vector<double> value;
  bool set = false;
  std::int32_t location = -1;
};

// One linked GL program from two GLSL ES 1.00 sources, with the tables the
// drawing code feeds it from: declared attributes and uniforms, samplers, and
// the GLSL names that play the seven built-in roles. Nothing is parsed from
// the sources; GL is only asked where each declared name lives.
//
// The program is compiled and linked when a context exists: at construction,
// or else at its first use, when the locations of everything declared so far
// are looked up. Without a context its tables still work, which lets the
// drawing logic run in tests without GL.
class ShaderProgram {
 public:
  // The built-in roles, in the order of `builtinBuffers`.
  enum class Role : std::uint8_t { vertex, uv, normal, modelMatrix, viewMatrix, projectionMatrix, time };
  static constexpr std::array<std::string_view, 7> kRoleNames{
      "vertex", "uv", "normal", "modelMatrix", "viewMatrix", "projectionMatrix", "time"};

  // Fragment source first.
  ShaderProgram(std::string id, std::string fragmentSource, std::string vertexSource);
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void setShaders(std::string fragmentSource, std::string vertexSource);

  // Declares an attribute once; a second declaration changes nothing.
  // Returns its location.
  std::int32_t setAttrib(const std::string& name, const std::string& type = "", std::int32_t size = 3,
                         std::int32_t dataStride = 0, std::int32_t dataOffset = 0);
  // Declares a uniform (a new name needs a type) or changes its value.
  // Returns its location.
  std::int32_t setUniform(const std::string& name, std::span<const double> value,
                          std::optional<std::string> type = std::nullopt);
  std::int32_t setUniform(const std::string& name, std::initializer_list<double> value,
                          std::optional<std::string> type = std::nullopt) {
    return setUniform(name, std::span<const double>(value.begin(), value.size()), std::move(type));
  }
  std::int32_t setUniform(const std::string& name, double value, std::optional<std::string> type = std::nullopt) {
    return setUniform(name, std::span<const double>(&value, 1), std::move(type));
  }
  // Declares or changes a uniform without giving a value.
  std::int32_t setUniform(const std::string& name, std::nullopt_t, std::optional<std::string> type = std::nullopt);

  // Omitted or empty names leave their roles as they were.
  void setBuiltInBuffers(const std::string& vertex = "", const std::string& modelMatrix = "",
                         const std::string& viewMatrix = "", const std::string& projectionMatrix = "",
                         const std::string& uv = "", const std::string& normal = "", const std::string& time = "");
  // The GLSL name playing the role; empty for none (also for unknown roles).
  const std::string& getBuiltin(std::string_view role) const;
  const std::string& getBuiltin(Role role) const { return builtinBuffers[static_cast<std::size_t>(role)]; }
  bool hasBuiltin(std::string_view role) const { return !getBuiltin(role).empty(); }
  bool hasBuiltin(Role role) const { return !getBuiltin(role).empty(); }

  // Makes the program current and points the projection at the camera of
  // the renderer's current target.
  void useProgram();
  void updateProjectionMatrix(const Camera* camera);

  // The linked program's GL name (built on first need); 0 without a context.
  std::uint32_t glProgram();
  bool isBuilt() const { return built_; }
  // The location of an attribute in the linked program; nullopt while the
  // program is not linked.
  std::optional<std::int32_t> lookupAttribLocation(const std::string& name);
  // The location of a sampler uniform (cached).
  std::int32_t samplerLocation(const std::string& name);

  std::string id;
  std::string fragmentShaderRaw;
  std::string vertexShaderRaw;
  platform::GLObject program;
  platform::GLObject fragmentShader;
  platform::GLObject vertexShader;
  pieces::OrderedTable<std::shared_ptr<Image>> textureBuffers;
  pieces::OrderedTable<UniformRecord> uniforms;
  pieces::OrderedTable<std::shared_ptr<pieces::Attrib>> attribs;
  const Camera* lastCamera = nullptr;
  std::array<std::string, 7> builtinBuffers;

 private:
  platform::GLObject createShader(const std::string& source, std::uint32_t type);
  // Compiles and links when a context exists and it has not been done.
  bool build();
  std::int32_t uniformLocation(const std::string& name);
  UniformRecord& declareUniform(const std::string& name, std::optional<std::string> type);

  bool built_ = false;
  pieces::OrderedTable<std::int32_t> samplerLocations_;
};

}  // namespace orvane
