#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvane/platform/Window.h"

namespace orvane {
class Image;
class Scene;
}  // namespace orvane

namespace orvane::test {

// The width and height of the offscreen window's own framebuffer.
inline constexpr int kWindowWidth = 200;
inline constexpr int kWindowHeight = 100;

// Base of every GL test: the process's one offscreen OpenGL ES 2.0 context
// (made on first use, freed at the end of the run) and the renderer's global
// state set up afresh for each test.
class GLTest : public ::testing::Test {
 protected:
  void SetUp() override;
};

// Frees the offscreen context and makes a new one, as a process that loses
// its window's context and opens another would.
void replaceContext();

// The GL driver is unloaded with its last context. Its own allocations that
// it never frees would then be reported from an unknown module, which no
// suppression can name: call this while a context exists to keep the
// driver's libraries mapped to the end of the run.
void keepDriverLoaded();

// A window that reports the offscreen framebuffer's size and takes resize
// requests without changing (as a window at its size limits would).
class TestWindow : public platform::Window {
 public:
  int width() const override { return kWindowWidth; }
  int height() const override { return kWindowHeight; }
  void resize(int width, int height) override { resizes.emplace_back(width, height); }
  double frameRate() const override { return frameRate_; }
  void setFrameRate(double framesPerSecond) override { frameRate_ = framesPerSecond; }
  bool fullscreen() const override { return false; }
  void setFullscreen(bool) override {}
  bool maximized() const override { return false; }
  void setMaximized(bool) override {}
  void setCursor(platform::Cursor) override {}
  void setTextInputEnabled(bool) override {}
  bool textInputEnabled() const override { return false; }
  void alert(const std::string&, const std::string&) override {}
  void cancelMouseUp() override {}
  void close() override {}

  std::vector<std::pair<int, int>> resizes;

 private:
  double frameRate_ = 60;
};

// Premultiplied RGBA as stored in a render target.
using Rgba = std::array<int, 4>;

// The target's pixel at (x, y), y counted down from the top as the 2D
// helpers place things.
Rgba pixelAt(Scene& scene, int x, int y);
// The same from a read-back image (rows bottom first).
Rgba pixelOf(const Image& readBack, int x, int yFromTop);

// An opaque image of one colour (0xAARRGGBB).
std::shared_ptr<Image> solidImage(int width, int height, std::uint32_t argb);

// GL's error flag, cleared.
std::uint32_t glError();

}  // namespace orvane::test

// Compares two colours channel by channel within a tolerance.
#define EXPECT_RGBA_NEAR(actual, expected, tolerance)                                           \
  do {                                                                                          \
    auto actual_ = (actual);                                                                    \
    auto expected_ = (expected);                                                                \
    for (int c_ = 0; c_ < 4; ++c_)                                                              \
      EXPECT_NEAR(actual_[c_], expected_[c_], tolerance) << "channel " << c_ << " of " #actual; \
  } while (0)
