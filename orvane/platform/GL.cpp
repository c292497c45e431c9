/*
 * Holds the global GL table, switching it between stubs and the driver's entry points, and counts
 * every load and unload in a generation number.
 */
#include "orvane/platform/GL.h"

#include <SDL.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "orvane/Log.h"

namespace orvane::platform {
namespace {

// An entry point that does nothing and answers zero: what the table holds
// while no context is there.
template <class F>
struct Stub;
template <class R, class... A>
struct Stub<R(GL_APIENTRY*)(A...)> {
  static R GL_APIENTRY call(A...) {
    // A value-initialized R: null, zero or false, whatever the entry returns.
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

constexpr GLESFunctions kStubs = {
#define ORVANE_GLES_STUB(type, name) &Stub<type>::call,
    ORVANE_GLES_FUNCTIONS(ORVANE_GLES_STUB)
#undef ORVANE_GLES_STUB
};

bool isLoaded = false;
std::uint32_t currentGeneration = 0;

std::vector<std::function<void()>>& unloadHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

}  // namespace

GLESFunctions gles = kStubs;

bool GL::load() {
  // Filled locally first, so a failed load leaves gles exactly as it was.
  GLESFunctions loaded{};
  std::string missing;
#define ORVANE_GLES_LOAD(type, name)                                       \
  loaded.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!loaded.name) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
  // Every missing name is collected, such as "glClear, glFinish", so one log line names them all.
  ORVANE_GLES_FUNCTIONS(ORVANE_GLES_LOAD)
#undef ORVANE_GLES_LOAD
  if (!missing.empty()) {
    ORVANE_LOG("OpenGL ES 2.0 functions missing: " + missing);
    return false;
  }
  gles = loaded;
  isLoaded = true;
  ++currentGeneration;
  return true;
}

void GL::unload() {
  if (!isLoaded) return;
  // Hooks may register further hooks while they run; take them in rounds.
  while (!unloadHooks().empty()) {
    // Moved out and then cleared, because a moved-from vector's contents are unspecified; a hook's
    // onUnload then goes to the next round, not to the vector being walked.
    std::vector<std::function<void()>> hooks = std::move(unloadHooks());
    unloadHooks().clear();
    for (auto& hook : hooks) hook();
  }
  gles = kStubs;
  isLoaded = false;
  // Bumped on unload as well as load, so names from the old context never match a later
  // generation.
  ++currentGeneration;
}

bool GL::loaded() { return isLoaded; }

std::uint32_t GL::generation() { return currentGeneration; }

void GL::onUnload(std::function<void()> hook) { unloadHooks().push_back(std::move(hook)); }

}  // namespace orvane::platform
