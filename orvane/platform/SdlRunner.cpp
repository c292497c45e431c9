#include "orvane/platform/SdlRunner.h"

#include <SDL.h>

#include <stdexcept>

#include "orvane/Log.h"
#include "orvane/platform/Application.h"
#include "orvane/platform/AudioSource.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/MainThreadQueue.h"
#include "orvane/platform/SdlEventDispatcher.h"
#include "orvane/platform/SdlWindow.h"

namespace orvane::platform {
namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
}

SdlRunner::SdlRunner(Application& application, const WindowAttributes& attributes) : application_(application) {
  // On X11 the ES context comes through EGL rather than GLX. With a missing
  // or broken GL driver, GLX falls back to indirect rendering, which most X
  // servers refuse with an X error that ends the process before the game can
  // say anything; EGL reports the same failure as an error, and the game
  // shows its message. (The environment variable still decides when set.)
  SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
  // Started and stopped by reference count, so that a runner leaves the
  // video system to anyone else who uses it (an offscreen context in tests).
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    throw std::runtime_error(std::string("Cannot start the video system: ") + SDL_GetError());
  }
  try {
    window_ = std::make_unique<SdlWindow>(attributes);
  } catch (...) {
    SDL_QuitSubSystem(kSubsystems);
    throw;
  }
  application_.setWindow(window_.get());
  window_->mouseUpNotification().add(
      &application_, [this](double x, double y, std::int32_t button) { application_.onMouseUp(x, y, button); });
}

SdlRunner::~SdlRunner() {
  if (application_.window() == window_.get()) application_.setWindow(nullptr);
  window_.reset();
  SDL_QuitSubSystem(kSubsystems);
}

bool SdlRunner::hasGL() const { return window_->hasGL(); }

bool SdlRunner::frame() {
  if (!started_) {
    // Everything the application needs is compiled in: there is nothing to
    // preload, so the preloader has finished before the first frame.
    started_ = true;
    application_.onPreloadComplete();
  }
  SDL_Event event;
  while (!quit_ && SDL_PollEvent(&event)) {
    if (SdlEventDispatcher::dispatch(event, application_, *window_) == SdlEventDispatcher::Outcome::Quit) {
      quit_ = true;
    }
  }
  if (quit_ || window_->closeRequested()) return false;
  MainThreadQueue::instance().drain();
  AudioSource::updateAll();
  RenderContext context;
  context.gl = window_->hasGL();
  application_.render(context);
  window_->swap();
  return !window_->closeRequested();
}

int SdlRunner::run() {
  while (frame()) {
    double now = static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    double wait = pacer_.delayBefore(now, window_->frameRate());
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
  }
  return finish();
}

int SdlRunner::finish() {
  if (!finished_) {
    finished_ = true;
    application_.onExit.dispatch(exitCode_);
    // The saves made at exit, and any still queued, land before the process
    // goes.
    FileSystem::waitForBackgroundWrites();
  }
  return exitCode_;
}

}  // namespace orvane::platform
