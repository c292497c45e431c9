/*
 * Opens a real SdlRunner window and checks that it gets an OpenGL ES context. The engine's GL
 * table is loaded while the runner lives, and a frame can query the version, clear and read back a
 * pixel. Destroying the runner unloads GL while the context is still current.
 */
#include <SDL.h>
#include <SDL_opengles2.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvane/platform/Application.h"
#include "orvane/platform/GL.h"
#include "orvane/platform/SdlRunner.h"
#include "orvane/platform/SdlWindow.h"
#include "support/GLTestContext.h"

using namespace orvane::platform;

namespace {

// Reads the GL version and clears the window to a colour, from within a frame.
class GLProbe : public Application {
 public:
  void render(RenderContext& context) override {
    gl = context.gl;
    if (!gl) return;
    // Entry points are looked up through SDL at each render, so the probe does not depend on the
    // engine's GL table.
    auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(SDL_GL_GetProcAddress("glGetString"));
    auto clearColor = reinterpret_cast<PFNGLCLEARCOLORPROC>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<PFNGLCLEARPROC>(SDL_GL_GetProcAddress("glClear"));
    auto readPixels = reinterpret_cast<PFNGLREADPIXELSPROC>(SDL_GL_GetProcAddress("glReadPixels"));
    version = reinterpret_cast<const char*>(getString(GL_VERSION));
    clearColor(1.0f, 0.5f, 0.0f, 1.0f);
    clear(GL_COLOR_BUFFER_BIT);
    // Reads the bottom-left pixel after the clear, giving the clear colour as bytes.
    readPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  }
  bool gl = false;
  std::string version;
  unsigned char pixel[4] = {};
};

TEST(SdlRunnerGLTest, TheWindowGetsAnOpenGLESContextAndFramesDrawWithIt) {
  GLProbe probe;
  WindowAttributes attributes;
  attributes.title = "GL runner test";
  attributes.width = 64;
  attributes.height = 32;
  auto owner = std::make_unique<SdlRunner>(probe, attributes);
  SdlRunner& runner = *owner;
  ASSERT_TRUE(runner.hasGL());
  orvane::test::keepDriverLoaded();
  // The engine's GL table is filled from the window's context while it lives.
  EXPECT_TRUE(GL::loaded());
  bool unloadedWithContext = false;
  // Records at unload time whether a context was current, so the check after reset can tell that
  // unload ran before the context went away.
  GL::onUnload([&] { unloadedWithContext = SDL_GL_GetCurrentContext() != nullptr; });
  int profile = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_ES);
  EXPECT_TRUE(runner.frame());
  EXPECT_TRUE(probe.gl);
  EXPECT_EQ(probe.version.rfind("OpenGL ES", 0), 0u) << probe.version;
  EXPECT_EQ(probe.pixel[0], 255);
  // Green 0.5 × 255 = 127.5 may round either way, hence the tolerance of 1.
  EXPECT_NEAR(probe.pixel[1], 128, 1);
  EXPECT_EQ(probe.pixel[2], 0);

  // Destroying the runner is what unloads the GL table.
  owner.reset();
  EXPECT_FALSE(GL::loaded());
  EXPECT_TRUE(unloadedWithContext) << "the unload hooks ran while the context was still there";
}

}  // namespace
