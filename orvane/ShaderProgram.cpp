/*
 * Wraps one GL program built from a fragment and a vertex source, together with the attribute,
 * uniform and sampler tables that drawing code fills. Construction and setShaders store the
 * sources and try build. build compiles and links, then looks up the location of every attribute
 * and uniform declared so far, so names declared without a context get real locations later.
 * useProgram binds the program and feeds the projection uniform from the current scene's camera.
 */
#include "orvane/ShaderProgram.h"

#include "orvane/Camera.h"
#include "orvane/Log.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/platform/GL.h"

namespace orvane {

using platform::gles;
using platform::GLObject;

namespace {

// GLSL ES 1.00 has no default float precision in the fragment stage, and
// mediump may be too coarse for texel coordinates in a large atlas, so a
// source without its own statement gets the best the driver offers.
constexpr std::string_view kFragmentPrecision =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\r\n"
    "precision highp float;\r\n"
    "#else\r\n"
    "precision mediump float;\r\n"
    "#endif\r\n";

// GL_INFO_LOG_LENGTH counts the terminating null, so the buffer is sized by it and then cut to the
// count GL reports written.
std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    gles.GetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    gles.GetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  if (length <= 0) return "";
  std::string text(static_cast<std::size_t>(length), '\0');
  GLsizei written = 0;
  if (isProgram) {
    gles.GetProgramInfoLog(object, length, &written, text.data());
  } else {
    gles.GetShaderInfoLog(object, length, &written, text.data());
  }
  text.resize(static_cast<std::size_t>(written > 0 ? written : 0));
  return text;
}

// getBuiltin returns this by reference for unknown roles, so it needs static lifetime.
const std::string kEmpty;

}  // namespace

ShaderProgram::ShaderProgram(std::string programId, std::string fragmentSource, std::string vertexSource)
    : id(std::move(programId)) {
  setShaders(std::move(fragmentSource), std::move(vertexSource));
}

void ShaderProgram::setShaders(std::string fragmentSource, std::string vertexSource) {
  fragmentShaderRaw = std::move(fragmentSource);
  vertexShaderRaw = std::move(vertexSource);
  // Clearing built_ makes build compile the new sources; without a context build returns false,
  // and the program is built at its first use.
  built_ = false;
  build();
}

GLObject ShaderProgram::createShader(const std::string& source, std::uint32_t type) {
  GLObject shader(GLObject::Kind::Shader, type);
  std::string text = source;
  // Any occurrence of "precision " counts as the source's own statement. A source without one,
  // such as one starting with "void main", gets the block prepended.
  if (type == GL_FRAGMENT_SHADER && text.find("precision ") == std::string::npos) {
    text.insert(0, kFragmentPrecision);
  }
  const GLchar* sources[] = {text.c_str()};
  gles.ShaderSource(shader.id(), 1, sources, nullptr);
  gles.CompileShader(shader.id());
  GLint status = 0;
  gles.GetShaderiv(shader.id(), GL_COMPILE_STATUS, &status);
  if (status == GL_TRUE) return shader;
  if (type == GL_FRAGMENT_SHADER) {
    ORVANE_LOG("Fragment shader error in '" + id + "': " + infoLog(shader.id(), false));
  } else if (type == GL_VERTEX_SHADER) {
    ORVANE_LOG("Vertex shader error in '" + id + "': " + infoLog(shader.id(), false));
  }
  // The failed shader is still returned, so build attaches it and goes on to link.
  return shader;
}

bool ShaderProgram::build() {
  if (built_) return true;
  if (!platform::GL::loaded()) return false;
  // Set before compiling, so a failed compile or link is not retried on later calls; only
  // setShaders clears it. A true result means a build was attempted, not that linking succeeded.
  built_ = true;
  fragmentShader = createShader(fragmentShaderRaw, GL_FRAGMENT_SHADER);
  vertexShader = createShader(vertexShaderRaw, GL_VERTEX_SHADER);
  program = GLObject(GLObject::Kind::Program);
  gles.AttachShader(program.id(), vertexShader.id());
  gles.AttachShader(program.id(), fragmentShader.id());
  gles.LinkProgram(program.id());
  // A failed link would otherwise show only as nothing drawn.
  GLint linked = 0;
  gles.GetProgramiv(program.id(), GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) ORVANE_LOG("Shader link error in '" + id + "': " + infoLog(program.id(), true));
  // Declarations made before there was a program get their locations now.
  for (auto& [name, attrib] : attribs) {
    attrib->location = gles.GetAttribLocation(program.id(), name.c_str());
    if (attrib->location == -1) ORVANE_LOG("Warning! Attribute '" + name + "' couldn't be found in shader!");
  }
  // Uniforms declared without a context hold -1 until this pass gives them their locations.
  for (auto& [name, record] : uniforms) record.location = gles.GetUniformLocation(program.id(), name.c_str());
  // Cached sampler locations belonged to the previous program, so they are looked up again on
  // demand.
  samplerLocations_.clear();
  return true;
}

std::uint32_t ShaderProgram::glProgram() {
  build();
  return program.id();
}

std::optional<std::int32_t> ShaderProgram::lookupAttribLocation(const std::string& name) {
  if (!build()) return std::nullopt;
  return gles.GetAttribLocation(program.id(), name.c_str());
}

std::int32_t ShaderProgram::uniformLocation(const std::string& name) {
  if (!build()) return -1;
  return gles.GetUniformLocation(program.id(), name.c_str());
}

std::int32_t ShaderProgram::samplerLocation(const std::string& name) {
  if (!build()) return -1;
  // A result is cached even when it is -1, so a name absent from the program is not asked for
  // again until the next build.
  if (const std::int32_t* cached = samplerLocations_.find(name)) return *cached;
  return samplerLocations_.set(name, gles.GetUniformLocation(program.id(), name.c_str()));
}

std::int32_t ShaderProgram::setAttrib(const std::string& name, const std::string& type, std::int32_t size,
                                      std::int32_t dataStride, std::int32_t dataOffset) {
  // A repeated declaration returns the stored location and ignores the new type, size, stride and
  // offset.
  if (auto* existing = attribs.find(name)) return (*existing)->location;
  if (type.empty()) ORVANE_LOG("Attrib '" + name + "' doesn't exist on '" + id + "'!");
  auto attrib = pieces::Attrib::createForShader(name, *this, type, size, dataStride, dataOffset);
  attribs.set(name, attrib);
  return attrib->location;
}

UniformRecord& ShaderProgram::declareUniform(const std::string& name, std::optional<std::string> type) {
  // A missing type only logs; the uniform is still declared, with location -1 until a build when
  // there is no context.
  if (!type) ORVANE_LOG("Uniform '" + name + "' doesn't exist on '" + id + "'!");
  UniformRecord record;
  record.type = std::move(type);
  record.name = name;
  record.location = uniformLocation(name);
  return uniforms.set(name, std::move(record));
}

std::int32_t ShaderProgram::setUniform(const std::string& name, std::span<const double> value,
                                       std::optional<std::string> type) {
  UniformRecord* record = uniforms.find(name);
  // An existing record keeps its type; the type argument matters only for a new name.
  if (!record) record = &declareUniform(name, std::move(type));
  record->value.assign(value.begin(), value.end());
  record->set = true;
  return record->location;
}

std::int32_t ShaderProgram::setUniform(const std::string& name, std::nullopt_t, std::optional<std::string> type) {
  if (UniformRecord* record = uniforms.find(name)) {
    record->value.clear();
    record->set = true;
    return record->location;
  }
  // A new name is declared with an empty value and set left false. An existing record is instead
  // cleared and marked set.
  return declareUniform(name, std::move(type)).location;
}

void ShaderProgram::setBuiltInBuffers(const std::string& vertex, const std::string& modelMatrix,
                                      const std::string& viewMatrix, const std::string& projectionMatrix,
                                      const std::string& uv, const std::string& normal, const std::string& time) {
  // Indexes builtinBuffers by Role, whose order matches kRoleNames.
  auto role = [this](Role r) -> std::string& { return builtinBuffers[static_cast<std::size_t>(r)]; };
  if (!vertex.empty()) {
    role(Role::vertex) = vertex;
    // Uses the default size 3; uv and normal below declare 2 and 3 components.
    setAttrib(vertex, "float");
  }
  if (!uv.empty()) {
    role(Role::uv) = uv;
    setAttrib(uv, "float", 2);
  }
  if (!normal.empty()) {
    role(Role::normal) = normal;
    setAttrib(normal, "float", 3);
  }
  if (!modelMatrix.empty()) {
    role(Role::modelMatrix) = modelMatrix;
    // Matrix roles are declared as matrix4 uniforms without a value; the projection gets its value
    // from updateProjectionMatrix.
    setUniform(modelMatrix, std::nullopt, "matrix4");
  }
  if (!viewMatrix.empty()) {
    role(Role::viewMatrix) = viewMatrix;
    setUniform(viewMatrix, std::nullopt, "matrix4");
  }
  if (!projectionMatrix.empty()) {
    role(Role::projectionMatrix) = projectionMatrix;
    setUniform(projectionMatrix, std::nullopt, "matrix4");
  }
  if (!time.empty()) {
    role(Role::time) = time;
    setUniform(time, std::nullopt, "float");
  }
}

const std::string& ShaderProgram::getBuiltin(std::string_view role) const {
  // Linear search by role name; the index found is the Role's index, so "uv" matches at 1 and
  // returns builtinBuffers[1].
  for (std::size_t i = 0; i < kRoleNames.size(); ++i) {
    if (kRoleNames[i] == role) return builtinBuffers[i];
  }
  return kEmpty;
}

void ShaderProgram::useProgram() {
  gles.UseProgram(glProgram());
  // Clearing lastCamera makes the call below upload the projection even for a camera it had
  // already seen.
  lastCamera = nullptr;
  Scene* current = Renderer::currentScene;
  updateProjectionMatrix(current ? current->camera.get() : nullptr);
}

void ShaderProgram::updateProjectionMatrix(const Camera* camera) {
  // Returns early for the camera held in lastCamera; without a projection role there is no uniform
  // to update.
  if (camera == lastCamera) return;
  const std::string& name = getBuiltin(Role::projectionMatrix);
  if (name.empty()) return;
  setUniform(name, camera->projectionMatrix.values);
}

}  // namespace orvane
