/*
 * A platform window double that stores its size, frame rate and full-screen, maximized and
 * text-input flags as private state behind the overrides. Resizes, cursors, alerts, mouse-up
 * cancels and close requests are recorded in public fields a test can read. Only resize changes
 * the size after construction.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "orvane/platform/Window.h"

namespace orvane::test {

// A window for logic tests: it remembers what the engine asked of it.
// Resize requests are clamped to [minWidth, maxWidth] × [minHeight, maxHeight]
// as a real window clamps them.
class FakeWindow : public platform::Window {
 public:
  // The starting size is taken as given, without the clamp that resize applies.
  FakeWindow(int width = 900, int height = 360) : width_(width), height_(height) {}

  int width() const override { return width_; }
  int height() const override { return height_; }
  void resize(int width, int height) override;
  double frameRate() const override { return frameRate_; }
  void setFrameRate(double framesPerSecond) override { frameRate_ = framesPerSecond; }
  bool fullscreen() const override { return fullscreen_; }
  void setFullscreen(bool on) override { fullscreen_ = on; }
  bool maximized() const override { return maximized_; }
  void setMaximized(bool on) override { maximized_ = on; }
  void setCursor(platform::Cursor cursor) override { cursors.push_back(cursor); }
  void setTextInputEnabled(bool on) override { textInput_ = on; }
  bool textInputEnabled() const override { return textInput_; }
  void alert(const std::string& message, const std::string& title) override { alerts.emplace_back(message, title); }
  void cancelMouseUp() override { ++mouseUpCancels; }
  void close() override { closed = true; }

  // These limits are read on each resize, so a test may change them before resizing.
  int minWidth = 1, minHeight = 1, maxWidth = 16384, maxHeight = 16384;
  // Holds each resize's size after clamping, in call order.
  std::vector<std::pair<int, int>> resizes;
  std::vector<platform::Cursor> cursors;
  std::vector<std::pair<std::string, std::string>> alerts;  // message, title
  int mouseUpCancels = 0;
  bool closed = false;

 private:
  int width_, height_;
  double frameRate_ = 60;
  bool fullscreen_ = false, maximized_ = false, textInput_ = false;
};

}  // namespace orvane::test
