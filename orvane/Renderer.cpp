/*
 * Implements the static renderer. A set of statics mirrors the GL state last issued (program,
 * mesh, textures, bound scene, depth and culling flags), and each setter compares against it
 * before calling GL. `activate` binds a scene's target, building its framebuffer, depth
 * renderbuffer and colour texture on first activation, and then `initialize` applies clear colour,
 * culling and viewport. `renderEntity` compares each entity with the last one drawn to tell it
 * which bindings it may skip, and `clear` drops those cached bindings. `reset`, hooked to context
 * unload, returns everything to its starting values.
 */
#include "orvane/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orvane/ImageCubemap.h"
#include "orvane/Mesh.h"
#include "orvane/RunningApplication.h"
#include "orvane/Scene.h"
#include "orvane/ShaderProgram.h"
#include "orvane/platform/GL.h"
#include "orvane/platform/Window.h"

namespace orvane {

using platform::gles;
using platform::GLObject;

std::shared_ptr<ShaderProgram> Renderer::lastProgram;
std::shared_ptr<Mesh> Renderer::lastMesh;
std::shared_ptr<const TextureTable> Renderer::lastTextures;
Scene* Renderer::currentScene = nullptr;
std::int32_t Renderer::callCount = 0;
bool Renderer::depthMask = false;
bool Renderer::culling = false;
bool Renderer::cullFaceBack = true;
bool Renderer::depthTest = false;

namespace {

// Set once the unload hook is registered, so it is added only once per context; the hook clears
// the flag so that a new context registers again.
bool hooked = false;

// The cached state belongs to one context: forget it when the context goes.
void hookUnload() {
  if (hooked || !platform::GL::loaded()) return;
  hooked = true;
  platform::GL::onUnload([] {
    Renderer::reset();
    hooked = false;
  });
}

}  // namespace

void Renderer::reset() {
  lastProgram.reset();
  lastMesh.reset();
  lastTextures.reset();
  currentScene = nullptr;
  callCount = 0;
  depthMask = false;
  culling = false;
  cullFaceBack = true;
  depthTest = false;
}

void Renderer::clear(Scene& scene) {
  activate(scene);
  // Depth writes must be on, or glClear leaves the depth buffer untouched.
  setDepthMask(true);
  gles.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // With these gone, the next entity is treated as the first: it switches program and binds its
  // mesh and textures.
  lastProgram.reset();
  lastMesh.reset();
  lastTextures.reset();
}

void Renderer::render(Scene& scene, const std::vector<std::shared_ptr<Entity>>& entities) {
  for (std::size_t i = 0; i < entities.size(); ++i) {
    if (entities[i] && entities[i]->visible) renderEntity(entities[i], scene);
  }
}

void Renderer::renderEntity(const std::shared_ptr<Entity>& entity, Scene& scene) {
  bool programSame = entity->shaderProgram == lastProgram;
  if (&scene != currentScene) activate(scene);
  bool switchProgram = !programSame;
  bool bindMesh = true;
  bool bindTextures = true;
  if (programSame) {
    const Mesh* mesh = entity->mesh.get();
    // The mesh binding is skipped only for the same mesh as last time, with vertices and indices
    // present and neither buffer waiting for an upload.
    bindMesh = !(entity->mesh == lastMesh && mesh && mesh->vertices && mesh->indices && !mesh->vertices->dirtyBuffer &&
                 !mesh->indices->dirtyBuffer);
    // Only checked under the same program; a new program makes the entity bind mesh and textures
    // as well.
    bindTextures = buffersChanged(&entity->textureBuffers, lastTextures.get());
  }
  ++callCount;
  entity->render(*currentScene, switchProgram, bindMesh, bindTextures);
  lastProgram = entity->shaderProgram;
  lastMesh = entity->mesh;
  // Aliasing constructor: shares ownership of the entity while pointing at its texture table, so
  // the table outlives the next comparison.
  lastTextures = std::shared_ptr<const TextureTable>(entity, &entity->textureBuffers);
}

bool Renderer::buffersChanged(const TextureTable* current, const TextureTable* previous) {
  // Nothing to compare with (right after a clear): bind.
  if (!current || !previous) return true;
  // Each name in the current table must map to the same image in the previous one, and that image
  // must have no pending `dirtyRender`.
  for (const auto& [name, image] : *current) {
    const std::shared_ptr<Image>* other = previous->find(name);
    if (!other || *other != image || (image && image->dirtyRender)) return true;
  }
  // Names bound last time but absent now also count as a change.
  for (const auto& entry : *previous) {
    if (!current->has(entry.first)) return true;
  }
  return false;
}

void Renderer::activate(Scene& scene, bool force) {
  // A target resized while current still has its rebuild pending: it must
  // not be skipped as "already current".
  if (&scene == currentScene && !force && (!scene.firstActivation || scene.isInternalScene())) return;
  hookUnload();
  currentScene = &scene;
  if (scene.isInternalScene()) {
    gles.BindFramebuffer(GL_FRAMEBUFFER, 0);
    initialize();
    return;
  }
  if (!scene.firstActivation) {
    gles.BindFramebuffer(GL_FRAMEBUFFER, scene.glFrameBuffer.id());
    initialize();
    return;
  }
  // Cleared first, so the build below runs once per change of dimensions; setDimensions sets the
  // flag again.
  scene.firstActivation = false;
  // Building binds a texture outside any entity's draw.
  forgetTextures();
  GLsizei width = scene.get_width(), height = scene.get_height();
  // A cubemap target draws into one face of the cubemap's texture; only the framebuffer and the
  // depth renderbuffer belong to the scene.
  if (scene.cubemap) {
    scene.glRenderBuffer.reset();
    if (!scene.glFrameBuffer) scene.glFrameBuffer = GLObject(GLObject::Kind::Framebuffer);
    scene.glRenderBuffer = GLObject(GLObject::Kind::Renderbuffer);
    gles.BindRenderbuffer(GL_RENDERBUFFER, scene.glRenderBuffer.id());
    gles.BindFramebuffer(GL_FRAMEBUFFER, scene.glFrameBuffer.id());
    gles.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    gles.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene.glRenderBuffer.id());
    gles.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, static_cast<GLenum>(scene.cubemapSide),
                              scene.cubemap->getTextureBuffer(), 0);
    initialize();
    return;
  }
  // The old colour texture goes with its last holder (an image may still
  // show last frame's picture); the renderbuffer is replaced now.
  scene.dropColorTexture();
  scene.glRenderBuffer.reset();
  if (!scene.glFrameBuffer) scene.glFrameBuffer = GLObject(GLObject::Kind::Framebuffer);
  platform::GLTexture texture = GLObject::shared(GLObject::Kind::Texture);
  scene.glRenderBuffer = GLObject(GLObject::Kind::Renderbuffer);
  gles.BindRenderbuffer(GL_RENDERBUFFER, scene.glRenderBuffer.id());
  gles.BindFramebuffer(GL_FRAMEBUFFER, scene.glFrameBuffer.id());
  gles.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
  gles.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene.glRenderBuffer.id());
  gles.BindTexture(GL_TEXTURE_2D, texture->id());
  gles.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Zero-filled, so a fresh target starts transparent black rather than with undefined contents; a
  // negative size counts as 0.
  std::vector<std::uint8_t> zeros(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4, 0);
  gles.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
  gles.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gles.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Nearest filtering and edge clamping without mipmaps keep the texture complete, so it can be
  // sampled as an image.
  gles.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gles.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  scene.set_glTexture(texture);
  gles.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->id(), 0);
  initialize();
}

void Renderer::initialize() {
  if (!currentScene) return;
  const Color& background = *currentScene->backgroundColor;
  // Channels are 0–255 and GL wants 0–1: 255 becomes 1.0 and 128 about 0.502.
  gles.ClearColor(static_cast<GLfloat>(background.get_r() / 255.0), static_cast<GLfloat>(background.get_g() / 255.0),
                  static_cast<GLfloat>(background.get_b() / 255.0), static_cast<GLfloat>(background.get_a() / 255.0));
  setCulling(currentScene->cull, currentScene->get_isBackFace());
  setViewport();
}

void Renderer::setViewport() {
  if (!currentScene) return;
  double sw = currentScene->get_width(), sh = currentScene->get_height();
  if (!currentScene->isInternalScene()) {
    gles.Viewport(0, 0, static_cast<GLsizei>(sw), static_cast<GLsizei>(sh));
    return;
  }
  // The window scene is scaled by updateScale and centred. Example: a 320×240 scene in an 800×600
  // window at scale 2.5 fills the window from 0, 0; snapped to 2, it is 640×480 at 80, 60.
  platform::Window* window = RunningApplication::window();
  // Without a window the scene's own size is used, so a fitted scale comes out as 1.
  double windowWidth = window ? window->width() : sw;
  double windowHeight = window ? window->height() : sh;
  double s = RunningApplication::updateScale(sw, sh, windowWidth, windowHeight);
  gles.Viewport(static_cast<GLint>((windowWidth - s * sw) * 0.5), static_cast<GLint>((windowHeight - s * sh) * 0.5),
                static_cast<GLsizei>(s * sw), static_cast<GLsizei>(s * sh));
}

void Renderer::setDepthMask(bool enabled) {
  // GL is called only when the value changes, which holds only while nothing else calls
  // glDepthMask.
  if (enabled == depthMask) return;
  depthMask = enabled;
  gles.DepthMask(enabled ? GL_TRUE : GL_FALSE);
}

void Renderer::setDepthTest(bool enabled) {
  if (enabled == depthTest) return;
  depthTest = enabled;
  if (enabled) {
    gles.Enable(GL_DEPTH_TEST);
  } else {
    gles.Disable(GL_DEPTH_TEST);
  }
}

void Renderer::setCulling(bool enabled, std::optional<bool> backFace) {
  if (enabled != culling) {
    culling = enabled;
    if (enabled) {
      gles.Enable(GL_CULL_FACE);
    } else {
      gles.Disable(GL_CULL_FACE);
    }
  }
  // An omitted backFace leaves the culled face alone, even when culling is toggled.
  if (backFace && *backFace != cullFaceBack) {
    cullFaceBack = *backFace;
    gles.CullFace(cullFaceBack ? GL_BACK : GL_FRONT);
  }
}

void Renderer::globalInitialize() {
  hookUnload();
  // LEQUAL lets a fragment at the same depth as the one already stored pass.
  gles.DepthFunc(GL_LEQUAL);
  gles.Enable(GL_BLEND);
  gles.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Going through the setters keeps the cached flags in step with GL. From the reset values, depth
  // test, depth mask and culling are issued, but CullFace is not, because GL's default face is
  // already the back.
  setDepthTest(true);
  setDepthMask(true);
  setCulling(true, true);
}

void Renderer::rebindCurrentTarget() {
  GLuint framebuffer = 0;
  // The window scene draws into framebuffer 0, as does the case with no current scene.
  if (currentScene && !currentScene->isInternalScene()) framebuffer = currentScene->glFrameBuffer.id();
  gles.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void Renderer::forgetScene(const Scene* scene) {
  // Keeps `activate` from taking a new scene created at a destroyed scene's address for the one
  // already current.
  if (currentScene == scene) currentScene = nullptr;
}

}  // namespace orvane
