/*
 * Creates and deletes one GL object per handle, choosing the gen/create and delete entry points by
 * kind. The generation stamped at creation makes deletion happen only under the same context.
 */
#include "orvane/platform/GLObject.h"

#include <utility>

#include "orvane/platform/GL.h"

namespace orvane::platform {

GLObject::GLObject(Kind kind, std::uint32_t shaderType) : kind_(kind) {
  // Without a context, id_ and generation_ stay 0, and reset later skips GL.
  if (!GL::loaded()) return;
  GLuint name = 0;
  switch (kind) {
    case Kind::Buffer:
      gles.GenBuffers(1, &name);
      break;
    case Kind::Texture:
      gles.GenTextures(1, &name);
      break;
    case Kind::Framebuffer:
      gles.GenFramebuffers(1, &name);
      break;
    case Kind::Renderbuffer:
      gles.GenRenderbuffers(1, &name);
      break;
    case Kind::Program:
      name = gles.CreateProgram();
      break;
    case Kind::Shader:
      name = gles.CreateShader(shaderType);
      break;
  }
  id_ = name;
  generation_ = GL::generation();
}

GLObject& GLObject::operator=(GLObject&& other) noexcept {
  if (this != &other) {
    reset();
    kind_ = other.kind_;
    // Leaves the other handle empty, so its destructor deletes nothing; the reset above frees this
    // handle's own object first.
    id_ = std::exchange(other.id_, 0);
    generation_ = other.generation_;
  }
  return *this;
}

void GLObject::reset() {
  GLuint name = std::exchange(id_, 0);
  // The name is taken out first, so the handle is empty whatever happens; a name from another
  // context, or with none loaded, is just dropped.
  if (name == 0 || !GL::loaded() || generation_ != GL::generation()) return;
  switch (kind_) {
    case Kind::Buffer:
      gles.DeleteBuffers(1, &name);
      break;
    case Kind::Texture:
      gles.DeleteTextures(1, &name);
      break;
    case Kind::Framebuffer:
      gles.DeleteFramebuffers(1, &name);
      break;
    case Kind::Renderbuffer:
      gles.DeleteRenderbuffers(1, &name);
      break;
    case Kind::Program:
      gles.DeleteProgram(name);
      break;
    case Kind::Shader:
      gles.DeleteShader(name);
      break;
  }
}

}  // namespace orvane::platform
