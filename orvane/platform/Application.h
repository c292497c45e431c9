#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvane/platform/ExitNotification.h"
#include "orvane/platform/Window.h"

namespace orvane::platform {

// What a frame is drawn with. The platform offers one OpenGL ES 2.0 context;
// `gl` is false when none could be created.
struct RenderContext {
  bool gl = false;
};

// A touch as the platform reports it: position and movement as fractions of
// the window's width and height.
struct Touch {
  std::int32_t id = 0;
  double x = 0, y = 0, dx = 0, dy = 0;
};

// The application object of the platform layer: exactly one runs at a time.
// The engine's central class derives from it and overrides the callbacks,
// which the platform calls on the main thread: `render` once per frame, input
// and window callbacks between frames. Tests may create a bare one.
//
// Key codes and modifier bits are SDL's; mouse buttons are 0 left, 1 middle,
// 2 right (other numbers pass through).
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The running application, or null before one exists.
  static Application* current();

  virtual void render(RenderContext& context) { (void)context; }
  virtual void onKeyDown(std::int32_t keyCode, std::int32_t modifier) { (void)keyCode, (void)modifier; }
  virtual void onKeyUp(std::int32_t keyCode, std::int32_t modifier) { (void)keyCode, (void)modifier; }
  virtual void onMouseDown(double x, double y, std::int32_t button) { (void)x, (void)y, (void)button; }
  virtual void onMouseUp(double x, double y, std::int32_t button) { (void)x, (void)y, (void)button; }
  virtual void onMouseMove(double x, double y) { (void)x, (void)y; }
  virtual void onMouseWheel(double deltaX, double deltaY, std::int32_t deltaMode) {
    (void)deltaX, (void)deltaY, (void)deltaMode;
  }
  virtual void onTextInput(const std::string& text) { (void)text; }
  virtual void onTouchStart(const Touch& touch) { (void)touch; }
  virtual void onTouchMove(const Touch& touch) { (void)touch; }
  virtual void onTouchEnd(const Touch& touch) { (void)touch; }
  virtual void onTouchCancel(const Touch& touch) { (void)touch; }
  virtual void onWindowActivate() {}
  virtual void onWindowFocusIn() {}
  virtual void onWindowFocusOut() {}
  virtual void onWindowResize(int width, int height) { (void)width, (void)height; }
  virtual void onPreloadComplete() {}

  // When the input being reported happened, in milliseconds of the platform
  // clock (Clock): the platform reports input between frames, some of it a
  // frame or more after it came. Outside a report (tests call the callbacks
  // directly) it is the clock's present time.
  std::int32_t inputTime() const;
  // Set by the platform around each report; none outside one.
  void setInputTime(std::optional<std::int32_t> time) { inputTime_ = time; }

  // The application window; null until one is created (and in logic tests
  // that give none).
  Window* window() const { return window_; }
  void setWindow(Window* window) { window_ = window; }

  // Metadata set at start-up ("company", "file", "name", "version" …), in the
  // order it was set. "company" and "file" name the storage folder.
  void setMeta(const std::string& key, const std::string& value);
  std::string metaString(const std::string& key) const;
  const std::vector<std::pair<std::string, std::string>>& meta() const { return meta_; }

  // Told when the application exits, before the window closes.
  ExitNotification onExit;

 private:
  std::vector<std::pair<std::string, std::string>> meta_;
  Window* window_ = nullptr;
  std::optional<std::int32_t> inputTime_;
};

}  // namespace orvane::platform
