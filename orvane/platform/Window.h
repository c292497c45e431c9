#pragma once

#include <cstdint>
#include <string>

namespace orvane::platform {

// The mouse cursor a frame asks for; None shows no pointer at all (the game
// draws what the player holds in its place).
enum class Cursor : std::uint8_t { Default, Pointer, Text, None };

// The application's one window. The SDL implementation is the real one;
// tests use a fake with the same behaviour.
class Window {
 public:
  virtual ~Window() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;
  // A resize request; the window clamps it to its limits.
  virtual void resize(int width, int height) = 0;

  virtual double frameRate() const = 0;
  virtual void setFrameRate(double framesPerSecond) = 0;

  virtual bool fullscreen() const = 0;
  virtual void setFullscreen(bool on) = 0;
  virtual bool maximized() const = 0;
  virtual void setMaximized(bool on) = 0;

  virtual void setCursor(Cursor cursor) = 0;
  virtual void setTextInputEnabled(bool on) = 0;
  virtual bool textInputEnabled() const = 0;
  // Blocks until dismissed (never shown under tests).
  virtual void alert(const std::string& message, const std::string& title) = 0;
  // Stops the mouse-up notification being delivered now from reaching any
  // later listener.
  virtual void cancelMouseUp() = 0;
  virtual void close() = 0;
};

}  // namespace orvane::platform
