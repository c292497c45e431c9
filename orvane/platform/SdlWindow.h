#pragma once

#include <array>
#include <string>

#include "orvane/platform/MouseUpNotification.h"
#include "orvane/platform/Window.h"
#include "orvane/platform/WindowAttributes.h"

struct SDL_Window;
struct SDL_Cursor;

namespace orvane::platform {

// The application window over SDL, with its OpenGL ES 2.0 context when one
// could be made. Made and owned by the runner (SdlRunner).
class SdlWindow : public Window {
 public:
  // Throws std::runtime_error when not even a window without GL can be made.
  explicit SdlWindow(const WindowAttributes& attributes);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  int width() const override;
  int height() const override;
  void resize(int width, int height) override;
  double frameRate() const override { return frameRate_; }
  void setFrameRate(double framesPerSecond) override;
  bool fullscreen() const override;
  void setFullscreen(bool on) override;
  bool maximized() const override;
  void setMaximized(bool on) override;
  void setCursor(Cursor cursor) override;
  void setTextInputEnabled(bool on) override;
  bool textInputEnabled() const override { return textInput_; }
  void alert(const std::string& message, const std::string& title) override;
  void cancelMouseUp() override { mouseUp_.cancel(); }
  void close() override { closeRequested_ = true; }

  bool hasGL() const { return context_ != nullptr; }
  bool closeRequested() const { return closeRequested_; }
  // Whether the system shows a pointer over the window.
  bool cursorShown() const;
  void swap();
  MouseUpNotification& mouseUpNotification() { return mouseUp_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  bool create(const WindowAttributes& attributes, bool withGL, int samples);
  bool retryWithGLX(const WindowAttributes& attributes);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  double frameRate_ = 60;
  bool textInput_ = false;
  bool closeRequested_ = false;
  Cursor cursor_ = Cursor::Default;
  // The system cursors of Default, Pointer and Text; None hides the pointer.
  std::array<SDL_Cursor*, 3> cursors_{};
  MouseUpNotification mouseUp_;
  std::string glError_;  // why the last window with GL could not be made
};

}  // namespace orvane::platform
