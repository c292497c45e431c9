#pragma once

#include <memory>

#include "orvane/platform/FramePacer.h"
#include "orvane/platform/WindowAttributes.h"

namespace orvane::platform {

class Application;
class SdlWindow;

// Runs an application over SDL: starts the video system, opens the window
// (with an OpenGL ES 2.0 context when the system gives one), and loops:
// SDL events into the application's callbacks, the main-thread queue, the
// sound sources, one `render` call, the buffer swap, then a wait that paces
// the loop to the window's frame rate. The loop ends when the window is
// closed (or the process is asked to terminate, which SDL reports the same
// way) or `Window::close` is called; the exit notification then runs with
// the exit code while the window still exists.
//
// Without a display to show the window on, the constructor throws
// NoDisplayError (unless a driver was asked for by name).
//
// Errors from the application's callbacks are not caught: they leave `run`.
class SdlRunner {
 public:
  SdlRunner(Application& application, const WindowAttributes& attributes);
  ~SdlRunner();
  SdlRunner(const SdlRunner&) = delete;
  SdlRunner& operator=(const SdlRunner&) = delete;

  // Runs until the end and returns the exit code.
  int run();

  // One pass of the loop, without the pacing wait: false once the loop should
  // end. Tests drive frames with it.
  bool frame();
  // Tells the exit notification (once) and returns the exit code.
  int finish();

  SdlWindow& window() { return *window_; }
  bool hasGL() const;

 private:
  Application& application_;
  std::unique_ptr<SdlWindow> window_;
  FramePacer pacer_;
  bool started_ = false;
  bool quit_ = false;
  bool finished_ = false;
  int exitCode_ = 0;
  // Events taken from SDL that wait for a later frame (see `frame`).
  struct PendingEvents;
  std::unique_ptr<PendingEvents> pending_;
};

}  // namespace orvane::platform
