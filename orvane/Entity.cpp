/*
 * Turns one entity into one GL draw call. render mirrors the mesh's buffers into the attribute
 * table under the program's built-in names and sets the camera, model and time uniforms. It then
 * uploads uniforms, binds the index buffer, vertex attributes and textures, sets blend and
 * culling, draws, and disables the program's attribute arrays. The ignoreBuffers flags are
 * one-shot: render (when the mesh is already bound) or ignoreBuffer raises them, and takeIgnore
 * clears each as uploadUniforms or bindAttribs skips that name.
 */
#include "orvane/Entity.h"

#include <vector>

#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/platform/Clock.h"
#include "orvane/platform/GL.h"

namespace orvane {

using platform::gles;
using Role = ShaderProgram::Role;

namespace {

// The index buffer sits in the attribute table under this key; bindAttribs walks only the
// program's declared attributes, so render binds this entry itself as the element buffer.
constexpr std::string_view kIndexKey = "~index";

// One buffer per thread, reused by every upload: the pointer it backs holds only until the next
// call on that thread, so each caller passes it straight to a GL call.
std::vector<float>& uniformScratch(std::size_t size) {
  thread_local std::vector<float> scratch;
  scratch.resize(size);
  return scratch;
}

const float* toFloats(const std::vector<double>& values) {
  std::vector<float>& out = uniformScratch(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) out[i] = static_cast<float>(values[i]);
  return out.data();
}

}  // namespace

Entity::Entity(std::vector<std::string> entityTags, std::shared_ptr<Mesh> entityMesh,
               std::shared_ptr<ShaderProgram> program, std::int32_t mode, std::shared_ptr<Camera> entityCamera)
    : tags(std::move(entityTags)),
      primitiveMode(mode),
      mesh(std::move(entityMesh)),
      shaderProgram(std::move(program)),
      camera(std::move(entityCamera)) {}

// Looks the name up without adding it; a set flag is cleared, so the skip lasts one render.
bool Entity::takeIgnore(const std::string& name) {
  bool* flag = ignoreBuffers.find(name);
  if (!flag || !*flag) return false;
  *flag = false;
  return true;
}

void Entity::enterMeshAttribs() {
  ShaderProgram& program = *shaderProgram;
  const std::string& vertexName = program.getBuiltin(Role::vertex);
  attribs.set(vertexName, mesh->vertices);

  // Pointers are compared, so a mesh that replaced its UV or normal object is picked up; a mesh
  // without the data, or a program without the role, drops the entry so no stale buffer is bound.
  auto keepInStep = [this, &program](bool meshHas, Role role, const std::shared_ptr<pieces::Attrib>& attrib) {
    const std::string& name = program.getBuiltin(role);
    if (meshHas && !name.empty()) {
      auto* entry = attribs.find(name);
      if (!entry || *entry != attrib) attribs.set(name, attrib);
    } else {
      attribs.remove(name);
    }
  };
  keepInStep(mesh->hasUVs, Role::uv, mesh->uvs);
  keepInStep(mesh->hasNormals, Role::normal, mesh->normals);

  if (mesh->isIndexed) {
    auto* entry = attribs.find(kIndexKey);
    if (!entry || *entry != mesh->indices) attribs.set(kIndexKey, mesh->indices);
  } else {
    attribs.remove(kIndexKey);
  }
}

void Entity::render(Scene& scene, bool switchProgram, bool bindMesh, bool bindTextureBuffers) {
  ShaderProgram& program = *shaderProgram;
  if (switchProgram) program.useProgram();
  enterMeshAttribs();

  if (bindMesh) {
    // The entity's own camera is used only when useCamera is set and a camera is given; otherwise
    // the scene's.
    Camera* view = useCamera && camera ? camera.get() : scene.camera.get();
    program.updateProjectionMatrix(view);
    if (program.hasBuiltin(Role::viewMatrix)) {
      program.setUniform(program.getBuiltin(Role::viewMatrix), view->getTransformValues(), "matrix4");
    }
  } else {
    // The previous draw's buffers, pointers and view matrix serve again.
    ignoreBuffers[program.getBuiltin(Role::vertex)] = true;
    // UV and normal flags are raised only when the mesh has the data and the program has the role;
    // the projection is not updated on this path.
    if (mesh->hasUVs && program.hasBuiltin(Role::uv)) ignoreBuffers[program.getBuiltin(Role::uv)] = true;
    if (mesh->hasNormals && program.hasBuiltin(Role::normal)) ignoreBuffers[program.getBuiltin(Role::normal)] = true;
    if (program.hasBuiltin(Role::viewMatrix)) ignoreBuffers[program.getBuiltin(Role::viewMatrix)] = true;
  }

  if (program.hasBuiltin(Role::modelMatrix)) {
    program.setUniform(program.getBuiltin(Role::modelMatrix), transform.values, "matrix4");
  }
  if (program.hasBuiltin(Role::time)) {
    // Milliseconds become seconds, 2500 gives 2.5; a zero or negative reading sends 0.
    std::int32_t t = platform::Clock::milliseconds();
    program.setUniform(program.getBuiltin(Role::time), t > 0 ? t / 1000.0 : 0.0, "float");
  }

  uploadUniforms();

  if (auto* indexAttrib = attribs.find(kIndexKey)) {
    pieces::Attrib& index = **indexAttrib;
    // Filled as 16-bit values, which matches the GL_UNSIGNED_SHORT that DrawElements reads below.
    gles.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, index.bufferName());
    index.upload(GL_ELEMENT_ARRAY_BUFFER, pieces::Attrib::Element::Uint16);
  }

  bindAttribs();
  if (bindTextureBuffers) bindTextures();

  // An empty mesh still has its buffers bound but returns before blend and culling are touched, so
  // nothing needs restoring.
  if (mesh->numVertices() == 0 || (mesh->isIndexed && mesh->numIndices() == 0)) return;

  applyBlend();
  // Culling comes back from the scene's own settings afterwards, not from whatever state came
  // before.
  if (forceNoCulling) Renderer::setCulling(false);
  if (mesh->isIndexed) {
    gles.DrawElements(static_cast<GLenum>(primitiveMode), mesh->numIndices(), GL_UNSIGNED_SHORT, nullptr);
  } else {
    gles.DrawArrays(static_cast<GLenum>(primitiveMode), 0, mesh->numVertices());
  }
  // Every declared location is disabled after the draw, which is why bindAttribs re-enables the
  // arrays of skipped attributes.
  for (auto& [name, declaration] : program.attribs) {
    if (declaration->location >= 0) gles.DisableVertexAttribArray(static_cast<GLuint>(declaration->location));
  }
  if (forceNoCulling) Renderer::setCulling(scene.cull, scene.get_isBackFace());
}

// For each uniform the program declares: a one-shot skip, else this entity's value, else the
// program's value if ever set, else a warning.
void Entity::uploadUniforms() {
  for (auto& [name, u] : shaderProgram->uniforms) {
    if (takeIgnore(name)) continue;
    const std::vector<double>* value = uniforms.find(name);
    if (!value) {
      if (!u.set) {
        ORVANE_LOG("Warning! '" + name + "' is a null uniform.");
        continue;
      }
      value = &u.value;
    }
    static const std::string kUntyped;
    const std::string& type = u.type ? *u.type : kUntyped;
    // Arrays send size / per elements, rounded down: 32 values as matrix4 make two matrices; 5 as
    // float2 make two vectors and the fifth is dropped.
    auto count = [&](std::size_t per) { return static_cast<GLsizei>(value->size() / per); };
    if (type == "matrix4") {
      gles.UniformMatrix4fv(u.location, count(16), GL_FALSE, toFloats(*value));
    } else if (type == "float") {
      gles.Uniform1f(u.location, value->empty() ? 0.0f : static_cast<float>((*value)[0]));
    } else if (type == "float2") {
      gles.Uniform2fv(u.location, count(2), toFloats(*value));
    } else if (type == "float3") {
      gles.Uniform3fv(u.location, count(3), toFloats(*value));
    } else if (type == "float4") {
      gles.Uniform4fv(u.location, count(4), toFloats(*value));
    } else {
      ORVANE_LOG("Warning! Uniform type '" + type + "' not defined (on '" + name + "').");
    }
  }
}

void Entity::bindAttribs() {
  for (auto& [name, declaration] : shaderProgram->attribs) {
    const pieces::Attrib& s = *declaration;
    if (takeIgnore(name)) {
      // The previous draw's buffer and pointer serve, but that draw disabled
      // the array when it finished.
      if (s.location >= 0) gles.EnableVertexAttribArray(static_cast<GLuint>(s.location));
      continue;
    }
    auto* data = attribs.find(name);
    bool isFloat = s.type == "float";
    if (!isFloat && s.type != "uint") {
      ORVANE_LOG("Warning! Attrib type '" + s.type + "' not defined (on '" + name + "').");
      continue;
    }
    // An attribute without data is left to GL's constant value.
    if (!data || !*data) continue;
    pieces::Attrib& d = **data;
    gles.BindBuffer(GL_ARRAY_BUFFER, d.bufferName());
    d.upload(GL_ARRAY_BUFFER, isFloat ? pieces::Attrib::Element::Float32 : pieces::Attrib::Element::Uint16);
    if (s.location < 0) continue;
    // Stride and offset are counted in elements and scaled to bytes, 4 per float and 2 per 16-bit
    // value: a float stride of 8 with offset 3 becomes 32 and 12 bytes.
    GLsizei size = isFloat ? 4 : 2;
    gles.VertexAttribPointer(static_cast<GLuint>(s.location), s.dataCount, isFloat ? GL_FLOAT : GL_UNSIGNED_SHORT,
                             GL_FALSE, s.dataStride * size,
                             reinterpret_cast<const void*>(static_cast<std::uintptr_t>(s.dataOffset * size)));
    gles.EnableVertexAttribArray(static_cast<GLuint>(s.location));
  }
}

void Entity::bindTextures() {
  ShaderProgram& program = *shaderProgram;
  // Units run from 0 in the order of the program's sampler table, one per entry, whether or not an
  // image is present.
  GLint unit = 0;
  for (auto& [name, programImage] : program.textureBuffers) {
    const std::shared_ptr<Image>* own = textureBuffers.find(name);
    const std::shared_ptr<Image>& image = own ? *own : programImage;
    gles.Uniform1i(program.samplerLocation(name), unit);
    gles.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    if (image) {
      image->dirtyRender = false;
      GLuint texture = image->getTextureBuffer();
      gles.BindTexture(image->isCubemap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, texture);
    } else {
      gles.BindTexture(GL_TEXTURE_2D, 0);
    }
    ++unit;
  }
}

void Entity::applyBlend() {
  if (customBlendFunc) {
    auto factor = [this](std::size_t i) {
      return static_cast<GLenum>(i < customBlendFunc->size() ? (*customBlendFunc)[i] : 0);
    };
    gles.BlendFuncSeparate(factor(0), factor(1), factor(2), factor(3));
  } else if (blendMode == shader::BlendMode::ADD) {
    gles.BlendFunc(GL_ONE, GL_ONE);
  } else if (isTransparent) {
    // Transparent entities blend colour as already multiplied by alpha (source factor one), and
    // destination alpha accumulates with one, one.
    gles.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
  } else {
    gles.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
  }
}

std::int32_t Entity::setAttrib(const std::string& name, pieces::FloatsRef value, bool lengthChanged, std::int32_t start,
                               std::int32_t count) {
  const auto* declaration = shaderProgram->attribs.find(name);
  auto* entry = attribs.find(name);
  // An existing entry is updated even when the program does not declare the name; a declaration is
  // needed only to create one, with the declared type.
  if (!entry) {
    if (!declaration) return -1;
    entry = &attribs.set(name, std::make_shared<pieces::Attrib>(name, (*declaration)->type));
  }
  (*entry)->setValue(std::move(value), lengthChanged, start, count);
  return declaration ? (*declaration)->location : -1;
}

std::shared_ptr<pieces::Attrib> Entity::getAttrib(const std::string& name) const {
  const auto* entry = attribs.find(name);
  return entry ? *entry : nullptr;
}

std::int32_t Entity::setUniform(const std::string& name, std::span<const double> value) {
  // Stored whether or not the program declares the name; an empty span stores an empty list, which
  // uploadUniforms still sends (0 for a float).
  uniforms[name].assign(value.begin(), value.end());
  const UniformRecord* record = shaderProgram->uniforms.find(name);
  return record ? record->location : -1;
}

void Entity::ignoreBuffer(const std::string& name) { ignoreBuffers[name] = true; }

void Entity::setTextureBuffer(const std::string& name, const std::shared_ptr<Image>& image) {
  // Only the first image ever bound to a name, even a null one, becomes the program's default;
  // later ones leave it.
  if (!shaderProgram->textureBuffers.has(name)) shaderProgram->textureBuffers.set(name, image);
  const std::shared_ptr<Image>* own = textureBuffers.find(name);
  if (own && *own == image) return;
  textureBuffers.set(name, image);
  if (image) image->dirtyRender = true;
}

double Entity::entitySortFunction(const Entity& a, const Entity& b) {
  // A negative result puts a first: opaque counts 0 and transparent 1, so opaque entities come
  // first.
  if (a.isTransparent != b.isTransparent) return (a.isTransparent ? 1 : 0) - (b.isTransparent ? 1 : 0);
  // Subtracted as doubles, so extreme int32 layers cannot overflow; lower layers come first.
  if (a.layer != b.layer) return static_cast<double>(a.layer) - static_cast<double>(b.layer);
  if (a.shaderProgram == b.shaderProgram) return 0;
  static const std::string kNone;
  const std::string& idA = a.shaderProgram ? a.shaderProgram->id : kNone;
  const std::string& idB = b.shaderProgram ? b.shaderProgram->id : kNone;
  return idA > idB ? 1 : -1;
}

}  // namespace orvane
