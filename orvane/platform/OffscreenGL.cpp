/*
 * Starts SDL video, asks for an OpenGL ES 2.0 context with 8-bit RGBA and a 16-bit depth buffer on
 * a hidden window, makes it current and loads the GL functions. Each step that fails records its
 * reason and stops; the flags and handles left set tell the destructor what to release, in reverse
 * order.
 */
#include "orvane/platform/OffscreenGL.h"

#include <SDL.h>

#include "orvane/platform/GL.h"

namespace orvane::platform {

OffscreenGL::OffscreenGL(int width, int height) : width_(width), height_(height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("cannot start the video system: ") + SDL_GetError();
    return;
  }
  videoStarted_ = true;
  // Clears attributes set by earlier users of SDL so only the ones below apply.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  // Asked for explicitly: the default minor version 1 fails on some servers.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_Window* window = SDL_CreateWindow("orvane offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  window_ = window;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error_ = std::string("cannot create an OpenGL ES 2.0 context: ") + SDL_GetError();
    return;
  }
  context_ = context;
  SDL_GL_MakeCurrent(window, context);
  if (!GL::load()) {
    error_ = "the OpenGL ES 2.0 driver lacks functions the engine needs";
    SDL_GL_DeleteContext(context);
    // Nulled so ok() reports false and the destructor skips GL::unload for a table that never
    // loaded.
    context_ = nullptr;
  }
}

OffscreenGL::~OffscreenGL() {
  if (context_) {
    // Unloaded before the context goes, so the unload hooks still have it.
    GL::unload();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenGL::finish() { gles.Finish(); }

}  // namespace orvane::platform
