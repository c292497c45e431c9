#include "orvane/platform/SdlRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include "orvane/Log.h"
#include "orvane/platform/Application.h"
#include "orvane/platform/AudioSource.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/MainThreadQueue.h"
#include "orvane/platform/NoDisplayError.h"
#include "orvane/platform/SdlEventDispatcher.h"
#include "orvane/platform/SdlWindow.h"

namespace orvane::platform {
struct SdlRunner::PendingEvents {
  std::deque<SDL_Event> events;
};

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// One number for a key or a mouse button: keys by their key code (never
// negative), buttons below zero.
std::optional<std::int64_t> pressOf(const SDL_Event& e) {
  if (e.type == SDL_MOUSEBUTTONDOWN) return -1 - static_cast<std::int64_t>(e.button.button);
  if (e.type == SDL_KEYDOWN && e.key.repeat == 0) return e.key.keysym.sym;
  return std::nullopt;
}

std::optional<std::int64_t> releaseOf(const SDL_Event& e) {
  if (e.type == SDL_MOUSEBUTTONUP) return -1 - static_cast<std::int64_t>(e.button.button);
  if (e.type == SDL_KEYUP) return e.key.keysym.sym;
  return std::nullopt;
}
}  // namespace

SdlRunner::SdlRunner(Application& application, const WindowAttributes& attributes)
    : application_(application), pending_(std::make_unique<PendingEvents>()) {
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
  // With no display that answers, SDL settles on a driver that shows nothing;
  // the game would run there unseen until killed.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (std::optional<NoDisplayError> error =
          NoDisplayError::check(driver ? driver : "", SDL_GetHint(SDL_HINT_VIDEODRIVER), std::getenv("DISPLAY"),
                                std::getenv("WAYLAND_DISPLAY"))) {
    SDL_QuitSubSystem(kSubsystems);
    throw *error;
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
  // The game reads buttons and keys as state once a frame, with the pointer
  // where it is at that frame. So that every frame-based click works on a
  // slow frame too: a release whose press came since the last frame (a
  // touchpad's tap, a quick click or key tap) waits for the next frame, or no
  // frame would see the button held; and the events after a mouse release
  // wait behind it, or the frame would see the release with the pointer
  // already moved off what was clicked.
  SDL_Event event;
  while (SDL_PollEvent(&event)) pending_->events.push_back(event);
  std::vector<std::int64_t> pressedNow;
  std::deque<SDL_Event>& events = pending_->events;
  while (!quit_ && !events.empty()) {
    const SDL_Event next = events.front();
    if (std::optional<std::int64_t> released = releaseOf(next)) {
      if (std::find(pressedNow.begin(), pressedNow.end(), *released) != pressedNow.end()) break;
    } else if (std::optional<std::int64_t> pressed = pressOf(next)) {
      pressedNow.push_back(*pressed);
    }
    events.pop_front();
    if (SdlEventDispatcher::dispatch(next, application_, *window_) == SdlEventDispatcher::Outcome::Quit) {
      quit_ = true;
    }
    if (next.type == SDL_MOUSEBUTTONUP) break;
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
