#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane::platform {

// The video system came up on a driver that shows nothing though nobody asked
// for one by name: SDL falls back to such a driver when no display answers, and
// the game would then run on, unseen, until killed. The message names the
// display the session points at. There is no display to show a message box
// on either: the line in the log is all the player gets.
class NoDisplayError : public std::runtime_error {
 public:
  explicit NoDisplayError(const std::string& message) : std::runtime_error(message) {}

  // The error for a video system started on `driver`; none when that driver
  // shows a window, or when `requested` (the driver asked for by name, null or
  // empty when none was) is set: tests and tools ask for the offscreen driver.
  // `display` and `waylandDisplay` are the session's DISPLAY and
  // WAYLAND_DISPLAY, null when unset.
  static std::optional<NoDisplayError> check(std::string_view driver, const char* requested, const char* display,
                                             const char* waylandDisplay);
};

}  // namespace orvane::platform
