#include "Main.h"

#include <exception>
#include <string>
#include <vector>

#include "orvane/platform/SdlMessageBox.h"
#include "orvane/platform/SdlRunner.h"
#include "orvane/platform/WindowAttributes.h"

namespace {

int run(const std::vector<std::string>& arguments) {
  Main app;
  app.setMeta("build", "200");
  app.setMeta("company", "Quenbrook");
  app.setMeta("file", "Stonewick 2");
  app.setMeta("name", "Stonewick 2");
  app.setMeta("packageName", "com.quenbrook.stonewick2");
  app.setMeta("version", "0.8.1");

  orvane::platform::WindowAttributes attributes;
  attributes.title = "Stonewick 2";
  attributes.width = 900;
  attributes.height = 360;
  attributes.resizable = true;
  attributes.frameRate = 30;
  attributes.antialiasing = 0;
  attributes.colorDepth = 32;
  attributes.depth = true;
  attributes.stencil = true;
  attributes.vsync = true;
  attributes.applyCommandLine(arguments);

  orvane::platform::SdlRunner runner(app, attributes);
  return runner.run();
}

}  // namespace

// An error that nothing else catches ends the program here, with a message
// box titled "Error" (never shown while STONEWICK_NO_MESSAGE_BOX is set) and
// the exit code -1.
int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    orvane::platform::SdlMessageBox::showError("Error", error.what());
  } catch (...) {
    orvane::platform::SdlMessageBox::showError("Error", "Unknown error");
  }
  return -1;
}
