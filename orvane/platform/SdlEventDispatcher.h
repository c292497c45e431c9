#pragma once

#include <cstdint>

union SDL_Event;

namespace orvane::platform {

class Application;
class SdlWindow;

// Turns one SDL event into the application's callbacks. Key codes and
// modifier bits pass as SDL gives them; mouse buttons become 0 left, 1 middle,
// 2 right (and 3, 4 … for the extra buttons); a release goes through the
// window's mouse-up notification, whose first listener is the application.
class SdlEventDispatcher {
 public:
  enum class Outcome : std::uint8_t { Handled, Ignored, Quit };

  static Outcome dispatch(const SDL_Event& event, Application& application, SdlWindow& window);
  static std::int32_t buttonNumber(std::uint8_t sdlButton) { return static_cast<std::int32_t>(sdlButton) - 1; }
};

}  // namespace orvane::platform
