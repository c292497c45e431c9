#include "support/GLTestContext.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "orvane/Image.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/platform/GL.h"
#include "orvane/platform/OffscreenGL.h"

namespace orvane::test {
namespace {

std::unique_ptr<platform::OffscreenGL>& context() {
  static std::unique_ptr<platform::OffscreenGL> instance;
  return instance;
}

// The GL tests draw offscreen unless a driver is named: ctest does not pass
// SDL_VIDEODRIVER on to them (of the environment given to the discovered
// tests only the first variable arrives), and the window runner takes a
// driver that shows nothing only when it is asked for by name. Frees the
// context (and with it every cached program) before static teardown, while
// the caches it clears still exist.
class ContextEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
  void TearDown() override { context().reset(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ContextEnvironment);

}  // namespace

void keepDriverLoaded() {
#if defined(__linux__)
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        std::string path = info->dlpi_name ? info->dlpi_name : "";
        if (path.find("/dri/") != std::string::npos || path.find("libLLVM") != std::string::npos ||
            path.find("mesa") != std::string::npos || path.find("libglapi") != std::string::npos) {
          static_cast<std::vector<std::string>*>(data)->push_back(path);
        }
        return 0;
      },
      &paths);
  for (const std::string& path : paths) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

void replaceContext() {
  context().reset();
  context() = std::make_unique<platform::OffscreenGL>(kWindowWidth, kWindowHeight);
  keepDriverLoaded();
}

void GLTest::SetUp() {
  // Another context (a window's, in a runner test) may have come and gone
  // since, leaving the GL table unloaded: make a fresh one.
  if (!context() || !platform::GL::loaded()) replaceContext();
  ASSERT_TRUE(context()->ok()) << context()->error();
  // The context outlives each test: put the state the renderer caches back to
  // GL's defaults, which is what a reset renderer believes.
  Renderer::reset();
  platform::gles.CullFace(GL_BACK);
  platform::gles.Disable(GL_CULL_FACE);
  platform::gles.Disable(GL_DEPTH_TEST);
  platform::gles.DepthMask(GL_FALSE);
  Renderer::globalInitialize();
  glError();
}

Rgba pixelOf(const Image& readBack, int x, int yFromTop) {
  const auto& bytes = readBack.data->rgba();
  std::size_t row = readBack.height - 1 - static_cast<std::size_t>(yFromTop);
  std::size_t i = (row * readBack.width + static_cast<std::size_t>(x)) * 4;
  return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
}

Rgba pixelAt(Scene& scene, int x, int y) { return pixelOf(*scene.toImage(), x, y); }

std::shared_ptr<Image> solidImage(int width, int height, std::uint32_t argb) {
  return std::make_shared<Image>(width, height, argb);
}

std::uint32_t glError() {
  std::uint32_t first = platform::gles.GetError();
  while (platform::gles.GetError() != GL_NO_ERROR) {
  }
  return first;
}

}  // namespace orvane::test
