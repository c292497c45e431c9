/*
 * Opens a plain window through SdlRunner. The application inside only clears each frame to a fixed
 * colour, and error boxes are handed to SdlMessageBox. runBareWindow fills the window attributes,
 * lets the command line change them, and returns the runner's exit code.
 */
#include "orvane/platform/BareWindow.h"

#include <SDL.h>
#include <SDL_opengles2.h>

#include "orvane/platform/Application.h"
#include "orvane/platform/SdlMessageBox.h"
#include "orvane/platform/SdlRunner.h"

namespace orvane::platform {
namespace {

// Clears the window to the game's backdrop colour every frame.
class BareApplication : public Application {
 public:
  void render(RenderContext& context) override {
    if (!context.gl) return;
    // The two GL functions are looked up on the first frame that has a context and kept. If
    // glClearColor is not found, the lookup is tried again next frame and nothing is drawn.
    if (!clearColor_) {
      clearColor_ = reinterpret_cast<PFNGLCLEARCOLORPROC>(SDL_GL_GetProcAddress("glClearColor"));
      clear_ = reinterpret_cast<PFNGLCLEARPROC>(SDL_GL_GetProcAddress("glClear"));
    }
    if (!clearColor_ || !clear_) return;
    clearColor_(0x01 / 255.0f, 0x1F / 255.0f, 0x2D / 255.0f, 1.0f);
    clear_(GL_COLOR_BUFFER_BIT);
  }

 private:
  PFNGLCLEARCOLORPROC clearColor_ = nullptr;
  PFNGLCLEARPROC clear_ = nullptr;
};

}  // namespace

int runBareWindow(const std::string& title, int width, int height, const std::vector<std::string>& arguments) {
  BareApplication application;
  WindowAttributes attributes;
  attributes.title = title;
  attributes.width = width;
  attributes.height = height;
  // The frame rate is set before applyCommandLine, so command-line arguments are applied after the
  // defaults given here.
  attributes.frameRate = 30;
  attributes.applyCommandLine(arguments);
  SdlRunner runner(application, attributes);
  return runner.run();
}

void showErrorBox(const std::string& title, const std::string& message) {
  SdlMessageBox::showError(title, message);
}

}  // namespace orvane::platform
