#include "orvane/platform/BareWindow.h"

#include <SDL.h>
#include <SDL_opengles2.h>

#include <cstdlib>

#include "orvane/Log.h"

namespace orvane::platform {

int runBareWindow(const std::string& title, int width, int height) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    ORVANE_LOG(std::string("Cannot start the video system: ") + SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!window) {
    ORVANE_LOG(std::string("Cannot open the window: ") + SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  auto clearColor = context ? reinterpret_cast<PFNGLCLEARCOLORPROC>(SDL_GL_GetProcAddress("glClearColor")) : nullptr;
  auto clear = context ? reinterpret_cast<PFNGLCLEARPROC>(SDL_GL_GetProcAddress("glClear")) : nullptr;
  SDL_GL_SetSwapInterval(1);
  bool running = true;
  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
    }
    if (clearColor && clear) {
      clearColor(0x01 / 255.0f, 0x1F / 255.0f, 0x2D / 255.0f, 1.0f);
      clear(GL_COLOR_BUFFER_BIT);
      SDL_GL_SwapWindow(window);
    } else {
      SDL_Delay(16);
    }
  }
  if (context) SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

void showErrorBox(const std::string& title, const std::string& message) {
  Log::write(message);
  if (std::getenv("STONEWICK_NO_MESSAGE_BOX")) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

}  // namespace orvane::platform
