#pragma once

#include <string>
#include <vector>

namespace orvane::platform {

// Opens a resizable window with an OpenGL ES 2.0 context and keeps it open,
// clearing it each frame, until it is closed. "--window-…" arguments change
// the window's attributes. Returns the exit code.
// A stand-in entry until the game root exists.
int runBareWindow(const std::string& title, int width, int height, const std::vector<std::string>& arguments = {});

// Shows a blocking error box (unless STONEWICK_NO_MESSAGE_BOX is set, which
// tests and headless runs do) and logs the message.
void showErrorBox(const std::string& title, const std::string& message);

}  // namespace orvane::platform
