/*
 * Gives an offscreen application a window that never changes. Size and frame rate are fixed at
 * construction. Every resize, setter, cursor, text-input, alert and close call does nothing.
 * Fullscreen, maximized and text input always read false.
 */
#pragma once

#include <string>

#include "orvane/platform/Window.h"

// The window an offscreen benchmark's application draws into: a fixed size,
// a frame rate it reports, and nothing else.
class BenchWindow : public orvane::platform::Window {
 public:
  BenchWindow(int width, int height, double frameRate = 0) : width_(width), height_(height), frameRate_(frameRate) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  void resize(int, int) override {}
  // Reports the rate given to the constructor (0 by default), even after setFrameRate.
  double frameRate() const override { return frameRate_; }
  void setFrameRate(double) override {}
  bool fullscreen() const override { return false; }
  void setFullscreen(bool) override {}
  bool maximized() const override { return false; }
  void setMaximized(bool) override {}
  void setCursor(orvane::platform::Cursor) override {}
  void setTextInputEnabled(bool) override {}
  bool textInputEnabled() const override { return false; }
  void alert(const std::string&, const std::string&) override {}
  void cancelMouseUp() override {}
  void close() override {}

 private:
  int width_;
  int height_;
  double frameRate_;
};
