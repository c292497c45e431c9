#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "orvane/Camera.h"
#include "orvane/Matrix4.h"
#include "orvane/Mesh.h"
#include "orvane/ShaderProgram.h"
#include "orvane/pieces/OrderedTable.h"
#include "orvane/shader/BlendMode.h"

namespace orvane {

class Image;
class Scene;

using TextureTable = pieces::OrderedTable<std::shared_ptr<Image>>;

// The unit of drawing: one mesh drawn with one shader program in one draw
// call, with the entity's own vertex attributes, uniform values, textures,
// blend settings, sort layer and model transform. Entities are held by
// shared_ptr (render targets queue them that way); the mesh, program,
// images and camera may be shared between entities.
//
// Uniform values are copied in: to change one, set it again.
class Entity : public std::enable_shared_from_this<Entity> {
 public:
  Entity(std::vector<std::string> tags, std::shared_ptr<Mesh> mesh, std::shared_ptr<ShaderProgram> shaderProgram,
         std::int32_t primitiveMode = 4, std::shared_ptr<Camera> camera = nullptr);
  virtual ~Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // Issues the whole GL sequence of one draw into `scene`, the current
  // target. The renderer passes the three flags to skip what the previous
  // entity already bound; a direct call does the full work.
  void render(Scene& scene, bool switchProgram = true, bool bindMesh = true, bool bindTextures = true);

  // Sets the vertex data of one program attribute; the array is held, not
  // copied. Returns the attribute's location, or −1 when the program does
  // not declare it (nothing changes then).
  std::int32_t setAttrib(const std::string& name, pieces::FloatsRef value, bool lengthChanged = true,
                         std::int32_t start = -1, std::int32_t count = -1);
  std::int32_t setAttrib(const std::string& name, pieces::Floats value) {
    return setAttrib(name, pieces::makeFloats(std::move(value)));
  }
  std::shared_ptr<pieces::Attrib> getAttrib(const std::string& name) const;

  // Sets this entity's own value of a uniform the program declares (an
  // empty value stands for "none"). Returns the uniform's location.
  std::int32_t setUniform(const std::string& name, std::span<const double> value = {});
  std::int32_t setUniform(const std::string& name, std::initializer_list<double> value) {
    return setUniform(name, std::span<const double>(value.begin(), value.size()));
  }
  std::int32_t setUniform(const std::string& name, double value) {
    return setUniform(name, std::span<const double>(&value, 1));
  }
  // The next render skips this attribute or uniform once.
  void ignoreBuffer(const std::string& name);
  // Binds an image to a sampler for this entity. The first image ever bound
  // to a sampler name becomes the program's default for it.
  void setTextureBuffer(const std::string& name, const std::shared_ptr<Image>& image);

  // The render-queue order: opaque before transparent, then by layer, then
  // grouped by program.
  static double entitySortFunction(const Entity& a, const Entity& b);
  static double entitySortFunction(const std::shared_ptr<Entity>& a, const std::shared_ptr<Entity>& b) {
    return entitySortFunction(*a, *b);
  }

  bool visible = true;
  shader::BlendMode blendMode = shader::BlendMode::NORMAL;
  std::vector<std::string> tags;
  std::int32_t layer = 0;
  std::int32_t primitiveMode;
  bool isTransparent = false;
  // GL blend factors for glBlendFuncSeparate; missing ones are GL_ZERO.
  std::optional<std::vector<std::int32_t>> customBlendFunc;
  bool forceNoCulling = false;
  TextureTable textureBuffers;
  pieces::OrderedTable<std::vector<double>> uniforms;
  pieces::OrderedTable<std::shared_ptr<pieces::Attrib>> attribs;
  pieces::OrderedTable<bool> ignoreBuffers;
  std::shared_ptr<Mesh> mesh;
  Matrix4 transform;
  std::shared_ptr<ShaderProgram> shaderProgram;
  std::shared_ptr<Camera> camera;
  bool useCamera = false;

 private:
  void enterMeshAttribs();
  void uploadUniforms();
  void bindAttribs();
  void bindTextures();
  void applyBlend();
  // Consumes a one-shot skip flag.
  bool takeIgnore(const std::string& name);
};

}  // namespace orvane
