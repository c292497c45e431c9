/*
 * Turns a single SDL event into calls on the Application and reports whether it was handled,
 * ignored or a quit request. `dispatch` switches on the event type. Helpers build touch records
 * and split window events into activate, focus and resize callbacks. While each dispatch runs, a
 * scoped guard sets the application's input time to when the event arrived on the platform clock,
 * and clears it afterwards. Mouse releases go to the window's notification rather than straight to
 * the application.
 */
#include "orvane/platform/SdlEventDispatcher.h"

#include <SDL.h>

#include "orvane/platform/Application.h"
#include "orvane/platform/Clock.h"
#include "orvane/platform/SdlWindow.h"

namespace orvane::platform {
namespace {

Touch touchOf(const SDL_TouchFingerEvent& finger) {
  Touch touch;
  touch.id = static_cast<std::int32_t>(finger.fingerId);
  touch.x = finger.x;
  touch.y = finger.y;
  touch.dx = finger.dx;
  touch.dy = finger.dy;
  return touch;
}

SdlEventDispatcher::Outcome windowEvent(const SDL_WindowEvent& event, Application& application) {
  switch (event.event) {
    // Both a first show and a restore from minimized count as activation.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      application.onWindowActivate();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      application.onWindowFocusIn();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      application.onWindowFocusOut();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      application.onWindowResize(event.data1, event.data2);
      break;
    // Any other window event subtype reaches no callback and is reported as Ignored.
    default:
      return SdlEventDispatcher::Outcome::Ignored;
  }
  return SdlEventDispatcher::Outcome::Handled;
}

// When the event came, on the platform clock: SDL stamps an event when it
// takes it from the system, and the runner may hold it back for a frame.
std::int32_t timeOf(const SDL_Event& event) {
  std::int32_t now = Clock::milliseconds();
  Uint32 stamp = event.common.timestamp;
  Uint32 ticks = SDL_GetTicks();
  // A zero stamp, or one that SDL's tick count has not yet passed, has no usable age, so the
  // current time stands in; SDL_TICKS_PASSED compares with wrap-around in mind.
  if (stamp == 0 || !SDL_TICKS_PASSED(ticks, stamp)) return now;
  // The event's age is taken off the platform clock: with now 5000, ticks 1200 and stamp 1150, the
  // result is 5000 - 50 = 4950.
  return now - static_cast<std::int32_t>(ticks - stamp);
}

// The event's time, for the callbacks it reaches.
class Reporting {
 public:
  Reporting(Application& application, const SDL_Event& event) : application_(application) {
    application_.setInputTime(timeOf(event));
  }
  // Clearing on destruction means the time never outlives the dispatch, even when a callback
  // throws.
  ~Reporting() { application_.setInputTime(std::nullopt); }
  Reporting(const Reporting&) = delete;
  Reporting& operator=(const Reporting&) = delete;

 private:
  Application& application_;
};

}  // namespace

SdlEventDispatcher::Outcome SdlEventDispatcher::dispatch(const SDL_Event& event, Application& application,
                                                         SdlWindow& window) {
  // Lives through the whole switch, so every callback below sees the event's time.
  Reporting reporting(application, event);
  switch (event.type) {
    case SDL_QUIT:
      return Outcome::Quit;
    case SDL_KEYDOWN:
      application.onKeyDown(event.key.keysym.sym, event.key.keysym.mod);
      break;
    case SDL_KEYUP:
      application.onKeyUp(event.key.keysym.sym, event.key.keysym.mod);
      break;
    case SDL_MOUSEBUTTONDOWN:
      application.onMouseDown(event.button.x, event.button.y, buttonNumber(event.button.button));
      break;
    case SDL_MOUSEBUTTONUP:
      // Routed through the window's notification so that every listener there hears the release,
      // not only the application.
      window.mouseUpNotification().dispatch(event.button.x, event.button.y, buttonNumber(event.button.button));
      break;
    case SDL_MOUSEMOTION:
      application.onMouseMove(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEWHEEL: {
      // When SDL marks the wheel as flipped, both precise deltas are negated, so a preciseY of 1.5
      // reaches the application as -1.5.
      double sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
      application.onMouseWheel(sign * event.wheel.preciseX, sign * event.wheel.preciseY, 0);
      break;
    }
    case SDL_TEXTINPUT:
      application.onTextInput(event.text.text);
      break;
    case SDL_FINGERDOWN:
      application.onTouchStart(touchOf(event.tfinger));
      break;
    case SDL_FINGERMOTION:
      application.onTouchMove(touchOf(event.tfinger));
      break;
    case SDL_FINGERUP:
      application.onTouchEnd(touchOf(event.tfinger));
      break;
    case SDL_WINDOWEVENT:
      // Returns the window handler's own outcome, so unknown subtypes stay Ignored.
      return windowEvent(event.window, application);
    default:
      return Outcome::Ignored;
  }
  return Outcome::Handled;
}

}  // namespace orvane::platform
