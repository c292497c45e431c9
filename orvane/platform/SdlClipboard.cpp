/*
 * Wraps SDL's clipboard calls, returning early before SDL is touched when video is not running.
 */
#include "orvane/platform/SdlClipboard.h"

#include <SDL.h>

namespace orvane::platform {

std::string SdlClipboard::getText() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return {};
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string result(text);
  // The copy is taken before SDL's buffer is freed.
  SDL_free(text);
  return result;
}

bool SdlClipboard::setText(const std::string& text) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace orvane::platform
