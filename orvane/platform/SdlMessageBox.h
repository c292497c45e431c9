#pragma once

#include <string>

struct SDL_Window;

namespace orvane::platform {

// The system's blocking message box. It is never shown while the environment
// variable STONEWICK_NO_MESSAGE_BOX is set (tests and headless runs set it):
// with fonts installed it would wait for a click that never comes. The
// message is always told, an error's and information's alike, in one line
// on standard error as it is ("<title>: <message>", Log::tell).
class SdlMessageBox {
 public:
  static bool suppressed();
  static void showError(const std::string& title, const std::string& message, SDL_Window* parent = nullptr);
  static void showInformation(const std::string& title, const std::string& message, SDL_Window* parent = nullptr);
  // For a start refused before any window: the message in one line as it is
  // on standard error (Log::tell) and in an error box where there is a
  // display. Where there is none the line has told it all, and the box's
  // failure adds no line of its own.
  static void tellError(const std::string& title, const std::string& message);
};

}  // namespace orvane::platform
