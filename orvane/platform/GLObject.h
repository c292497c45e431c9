#pragma once

#include <cstdint>
#include <memory>

namespace orvane::platform {

// One GL object (buffer, texture, framebuffer, renderbuffer, program or
// shader) owned by this handle: it is deleted when the handle goes, but only
// under the context that made it, so handles that outlive their context (a
// cache torn down at exit) free their memory without touching GL.
//
// Without a context the handle is made empty (name 0), which every GL call of
// the engine accepts as "none".
class GLObject {
 public:
  enum class Kind : std::uint8_t { Buffer, Texture, Framebuffer, Renderbuffer, Program, Shader };

  GLObject() = default;
  // Makes the object now. A shader needs its stage: GL_VERTEX_SHADER or
  // GL_FRAGMENT_SHADER.
  explicit GLObject(Kind kind, std::uint32_t shaderType = 0);
  ~GLObject() { reset(); }
  GLObject(GLObject&& other) noexcept { *this = std::move(other); }
  GLObject& operator=(GLObject&& other) noexcept;
  GLObject(const GLObject&) = delete;
  GLObject& operator=(const GLObject&) = delete;

  // A texture shared between its owners (a render target and the images that
  // view it); deleted with the last of them.
  static std::shared_ptr<GLObject> shared(Kind kind) { return std::make_shared<GLObject>(kind); }

  std::uint32_t id() const { return id_; }
  Kind kind() const { return kind_; }
  explicit operator bool() const { return id_ != 0; }
  // Deletes the object now (when its context is still the current one).
  void reset();

 private:
  Kind kind_ = Kind::Buffer;
  std::uint32_t id_ = 0;
  std::uint32_t generation_ = 0;
};

using GLTexture = std::shared_ptr<GLObject>;

// The name of a shared texture, 0 for none.
inline std::uint32_t glName(const GLTexture& texture) { return texture ? texture->id() : 0; }

}  // namespace orvane::platform
