#include "orvane/platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "orvane/Log.h"
#include "orvane/platform/GL.h"
#include "orvane/platform/SdlMessageBox.h"

namespace orvane::platform {
namespace {

std::string sdlError() { return SDL_GetError(); }

void requestGL(const WindowAttributes& attributes, int samples) {
  SDL_GL_ResetAttributes();
  // An ES 2.0 context, asked for exactly: SDL's default minor version 1 is
  // refused by some drivers (Xvfb's among them).
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depth ? 16 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencil ? 8 : 0);
  bool deep = attributes.colorDepth > 16;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, deep ? 8 : 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, deep ? 8 : 6);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, deep ? 8 : 5);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

}  // namespace

SdlWindow::SdlWindow(const WindowAttributes& attributes) : frameRate_(attributes.frameRate) {
  // A failure to make the GL context is not fatal here: the engine shows its
  // own message and keeps the window open, so try with GL first, then without
  // multisampling, then without GL at all.
  if (!create(attributes, true, attributes.antialiasing) &&
      !(attributes.antialiasing > 1 && create(attributes, true, 0)) && !retryWithGLX(attributes) &&
      !create(attributes, false, 0)) {
    throw std::runtime_error("Cannot open the window: " + sdlError());
  }
  SDL_GL_SetSwapInterval(context_ && attributes.vsync ? 1 : 0);
  SDL_SetWindowMinimumSize(window_, 1, 1);
  cursors_[static_cast<int>(Cursor::Default)] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  cursors_[static_cast<int>(Cursor::Pointer)] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  cursors_[static_cast<int>(Cursor::Text)] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
  // Text input starts off; the text field switches it on while it has focus.
  SDL_StopTextInput();
}

bool SdlWindow::retryWithGLX(const WindowAttributes& attributes) {
  // A system without an EGL library at all (some older drivers) may still
  // offer GL through GLX. Only then is GLX worth a try: when EGL is there but
  // the driver behind it is broken, GLX would fail in the fatal way EGL avoids.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) != "x11" || glError_.find("load EGL library") == std::string::npos) {
    return false;
  }
  // SDL settles on EGL or GLX when the video system starts: start it afresh.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error("Cannot restart the video system: " + sdlError());
  return create(attributes, true, 0);
}

bool SdlWindow::create(const WindowAttributes& attributes, bool withGL, int samples) {
  if (withGL) requestGL(attributes, samples);
  Uint32 flags = withGL ? SDL_WINDOW_OPENGL : 0;
  if (attributes.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (attributes.borderless) flags |= SDL_WINDOW_BORDERLESS;
  if (attributes.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (attributes.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (attributes.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (attributes.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (attributes.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  if (attributes.minimized) flags |= SDL_WINDOW_MINIMIZED;
  window_ = SDL_CreateWindow(attributes.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             attributes.width, attributes.height, flags);
  if (!window_) {
    if (withGL) glError_ = sdlError();
    ORVANE_LOG("Cannot open the window" + std::string(withGL ? " with OpenGL: " : ": ") + sdlError());
    return false;
  }
  if (!withGL) return true;
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    ORVANE_LOG("Cannot create the OpenGL ES 2.0 context: " + sdlError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  // The new context is current: every engine GL call goes through the table
  // filled from its driver. A driver without the whole call set counts as
  // no GL.
  if (!GL::load()) {
    glError_ = "the OpenGL ES 2.0 driver lacks functions the engine needs";
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  return true;
}

SdlWindow::~SdlWindow() {
  if (context_) {
    // The unload hooks free the engine's cached GL objects: the context must
    // still be there, and current.
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    GL::unload();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  for (SDL_Cursor* cursor : cursors_) {
    if (cursor) SDL_FreeCursor(cursor);
  }
  if (window_) SDL_DestroyWindow(window_);
}

int SdlWindow::width() const {
  int w = 0;
  SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int SdlWindow::height() const {
  int h = 0;
  SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

void SdlWindow::resize(int width, int height) {
  int minW = 1, minH = 1, maxW = 0, maxH = 0;
  SDL_GetWindowMinimumSize(window_, &minW, &minH);
  SDL_GetWindowMaximumSize(window_, &maxW, &maxH);
  width = std::max(width, minW);
  height = std::max(height, minH);
  if (maxW > 0) width = std::min(width, maxW);
  if (maxH > 0) height = std::min(height, maxH);
  SDL_SetWindowSize(window_, width, height);
}

void SdlWindow::setFrameRate(double framesPerSecond) {
  frameRate_ = std::isfinite(framesPerSecond) && framesPerSecond > 0 ? framesPerSecond : 0;
}

bool SdlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    ORVANE_LOG("Cannot change the full-screen mode: " + sdlError());
  }
}

bool SdlWindow::cursorShown() const { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

bool SdlWindow::maximized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0; }

void SdlWindow::setMaximized(bool on) {
  if (on) {
    SDL_MaximizeWindow(window_);
  } else {
    SDL_RestoreWindow(window_);
  }
}

void SdlWindow::setCursor(Cursor cursor) {
  if (cursor == cursor_) return;
  bool wasHidden = cursor_ == Cursor::None;
  cursor_ = cursor;
  if (cursor == Cursor::None) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  if (wasHidden) SDL_ShowCursor(SDL_ENABLE);
  SDL_Cursor* system = cursors_[static_cast<int>(cursor)];
  if (system) SDL_SetCursor(system);
}

void SdlWindow::setTextInputEnabled(bool on) {
  if (on == textInput_) return;
  textInput_ = on;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void SdlWindow::alert(const std::string& message, const std::string& title) {
  SdlMessageBox::showInformation(title, message, window_);
}

void SdlWindow::swap() {
  if (context_) SDL_GL_SwapWindow(window_);
}

}  // namespace orvane::platform
