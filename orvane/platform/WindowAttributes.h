#pragma once

#include <string>
#include <vector>

namespace orvane::platform {

// How the application window and its GL context are made.
struct WindowAttributes {
  int width = 900;
  int height = 360;
  std::string title;
  bool resizable = true;
  bool borderless = false;
  bool hidden = false;
  bool alwaysOnTop = false;
  bool allowHighDPI = false;
  bool fullscreen = false;
  bool maximized = false;
  bool minimized = false;
  // Frames per second the loop paces itself to; 0 or less: as fast as it can.
  double frameRate = 60;

  // The GL context.
  bool depth = true;
  bool stencil = true;
  bool vsync = true;
  int antialiasing = 0;  // samples; 0 or 1: none
  int colorDepth = 32;

  // Applies "--window-<attribute>=<value>" arguments (for example
  // "--window-fullscreen=true", "--window-width=1280"). Unknown attributes
  // and values that do not parse are ignored; returns the arguments that were
  // not window attributes.
  std::vector<std::string> applyCommandLine(const std::vector<std::string>& arguments);
};

}  // namespace orvane::platform
