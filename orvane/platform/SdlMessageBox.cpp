#include "orvane/platform/SdlMessageBox.h"

#include <SDL.h>

#include <cstdlib>

#include "orvane/Log.h"

namespace orvane::platform {
namespace {

std::string lineOf(const std::string& title, const std::string& message) {
  return title.empty() ? message : title + ": " + message;
}

void show(Uint32 flags, const std::string& title, const std::string& message, SDL_Window* parent) {
  // What a box says stops the program or its task, and the box may never
  // show: the player reads it on the terminal as it is ("Error: …", or an
  // untitled message alone), like the line of a start without a display,
  // not as a log line without a place.
  Log::tell(lineOf(title, message));
  if (SdlMessageBox::suppressed()) return;
  if (SDL_ShowSimpleMessageBox(flags, title.c_str(), message.c_str(), parent) != 0) {
    ORVANE_LOG(std::string("Cannot show a message box: ") + SDL_GetError());
  }
}

}  // namespace

bool SdlMessageBox::suppressed() { return std::getenv("STONEWICK_NO_MESSAGE_BOX") != nullptr; }

void SdlMessageBox::showError(const std::string& title, const std::string& message, SDL_Window* parent) {
  show(SDL_MESSAGEBOX_ERROR, title, message, parent);
}

void SdlMessageBox::showInformation(const std::string& title, const std::string& message, SDL_Window* parent) {
  show(SDL_MESSAGEBOX_INFORMATION, title, message, parent);
}

void SdlMessageBox::tellError(const std::string& title, const std::string& message) {
  Log::tell(message);
  if (!suppressed()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

}  // namespace orvane::platform
