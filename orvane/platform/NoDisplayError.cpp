/*
 * Decides whether a started video driver is one that shows nothing and, if so, builds an error
 * naming the display variables the session set.
 */
#include "orvane/platform/NoDisplayError.h"

#include <algorithm>
#include <array>

namespace orvane::platform {
namespace {

// Null and the empty string both count as unset.
bool set(const char* value) { return value && *value; }

}  // namespace

std::optional<NoDisplayError> NoDisplayError::check(std::string_view driver, const char* requested,
                                                    const char* display, const char* waylandDisplay) {
  // SDL's drivers that draw into memory or nowhere.
  constexpr std::array<std::string_view, 3> unseen = {"offscreen", "dummy", "evdev"};
  if (set(requested)) return std::nullopt;
  if (std::find(unseen.begin(), unseen.end(), driver) == unseen.end()) return std::nullopt;
  std::string where;
  if (set(display)) where = "DISPLAY=" + std::string(display);
  // With both set the message reads "DISPLAY=:0 or WAYLAND_DISPLAY=wayland-0"; with neither, the
  // generic message below applies.
  if (set(waylandDisplay)) where += (where.empty() ? "" : " or ") + ("WAYLAND_DISPLAY=" + std::string(waylandDisplay));
  if (where.empty()) {
    return NoDisplayError("Cannot open the window: no display is set (neither DISPLAY nor WAYLAND_DISPLAY)");
  }
  return NoDisplayError("Cannot open the window: no display could be opened at " + where);
}

}  // namespace orvane::platform
