#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orvane/Entity.h"

namespace orvane {

class Mesh;
class Scene;
class ShaderProgram;

// The single point of contact between render targets and GL: makes a scene
// the current target (building its framebuffer when needed), caches the GL
// state it sets so redundant calls are not issued, clears targets and draws a
// scene's queue, telling each entity what it may skip because the previous
// entity already bound it.
//
// State set through GL directly (a framebuffer bound elsewhere) is not seen
// here; engine code that binds framebuffers itself puts the current one back
// with `rebindCurrentTarget`.
class Renderer {
 public:
  Renderer() = delete;

  // Program, mesh and textures of the last entity drawn; held so that they
  // cannot be freed and their addresses reused while compared.
  static std::shared_ptr<ShaderProgram> lastProgram;
  static std::shared_ptr<Mesh> lastMesh;
  static std::shared_ptr<const TextureTable> lastTextures;
  // The scene whose target is bound; cleared when that scene is destroyed.
  static Scene* currentScene;
  static std::int32_t callCount;
  static bool depthMask;
  static bool culling;
  static bool cullFaceBack;
  static bool depthTest;

  static void clear(Scene& scene);
  static void render(Scene& scene, const std::vector<std::shared_ptr<Entity>>& entities);
  static void renderEntity(const std::shared_ptr<Entity>& entity, Scene& scene);
  static bool buffersChanged(const TextureTable* current, const TextureTable* previous);
  static void resetCallCount() { callCount = 0; }
  static void activate(Scene& scene, bool force = false);
  static void setViewport();
  static void initialize();
  static void setDepthMask(bool enabled);
  static void setDepthTest(bool enabled);
  // An omitted `backFace` leaves the culled face as it is.
  static void setCulling(bool enabled, std::optional<bool> backFace = std::nullopt);
  static void globalInitialize();

  // Binds the current scene's framebuffer again after code that bound
  // another one (a pixel read-back through a framebuffer of its own).
  static void rebindCurrentTarget();
  // Forgets the textures of the last entity, so the next one binds its own
  // again: called when textures are bound outside an entity's draw.
  static void forgetTextures() { lastTextures.reset(); }
  // Called by a scene that goes away.
  static void forgetScene(const Scene* scene);
  // Back to the state before any GL call (a new context starts from here).
  static void reset();
};

}  // namespace orvane
