#include "orvane/platform/SdlUrlOpener.h"

#include <SDL.h>

namespace orvane::platform {

bool SdlUrlOpener::open(const std::string& url) {
  // Checked here too, so that no path around the engine's check reaches the
  // system's opener with a file or script URL.
  if (!isWebUrl(url)) return false;
  return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace orvane::platform
