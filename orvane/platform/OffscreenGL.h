#pragma once

#include <string>

namespace orvane::platform {

// An OpenGL ES 2.0 context on a hidden window, for drawing without showing
// anything: GL tests, the benchmark and developer tools that render to PNG.
// Run with SDL_VIDEODRIVER=offscreen on a machine without a display. The GL
// table is loaded while it lives and unloaded (hooks run, caches freed) when
// it goes. One at a time, and never in a static: it must go before the
// engine's own statics (the renderer's state, the shader caches) do.
class OffscreenGL {
 public:
  // The window's default framebuffer is `width` by `height`.
  OffscreenGL(int width = 64, int height = 64);
  ~OffscreenGL();
  OffscreenGL(const OffscreenGL&) = delete;
  OffscreenGL& operator=(const OffscreenGL&) = delete;

  // False when no context could be made; `error` then says why.
  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  // Waits until the driver has finished every command given so far.
  void finish();
  int height() const { return height_; }

 private:
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  bool videoStarted_ = false;
  int width_, height_;
  std::string error_;
};

}  // namespace orvane::platform
