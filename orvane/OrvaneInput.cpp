// The input side of the application object: keyboard, mouse, wheel and touch
// state kept in game frames (ticks), the events each report sends, and the
// queries the game asks in its loop.
#include <cmath>
#include <vector>

#include "orvane/Orvane.h"
#include "orvane/platform/Window.h"

namespace orvane {
namespace {

std::int32_t remapped(const std::map<std::int32_t, std::int32_t>& remap, std::int32_t keyCode) {
  auto it = remap.find(keyCode);
  return it == remap.end() ? keyCode : it->second;
}

// Frames held, the frame of the press counting as 1. Ticks wrap as unsigned
// 32-bit numbers; the count is read back as a signed one.
std::int32_t framesSince(std::uint32_t tick, std::uint32_t since) {
  return static_cast<std::int32_t>(tick - since + 1u);
}

EventPayload keyPayload(std::int32_t keyCode, std::int32_t modifier) { return {Value(keyCode), Value(modifier)}; }

bool recordedButton(std::int32_t button) { return button >= 0 && button <= 2; }

}  // namespace

void Orvane::onKeyDown(std::int32_t keyCode, std::int32_t modifier) {
  keyCode = remapped(keyRemap, keyCode);
  if (!isDown.contains(keyCode)) {
    // The time between the starts of the two presses is read on the clock,
    // as of when each press came; frames are no measure of it. Their length
    // swings, the smoothed frame rate lags behind the swings, and presses
    // that queued up during one long frame are handed over a frame apart
    // however far apart they came. (Two presses taken from the system
    // together may read a millisecond out of order: below zero is at once.)
    std::int32_t at = inputTime();
    auto previous = pressTime.find(keyCode);
    if (previous != pressTime.end()) {
      auto apart =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(at) - static_cast<std::uint32_t>(previous->second));
      if (apart <= doubleKeyPressMaxDuration * 1000) isDownDouble[keyCode] = tick;
    }
    pressTime[keyCode] = at;
    isDown[keyCode] = tick;
    isUp.erase(keyCode);
    runEvents(Event::KEY_DOWN, keyPayload(keyCode, modifier));
  }
  isDownRepeat[keyCode] = tick;
  runEvents(Event::KEY_DOWN_REPEAT, keyPayload(keyCode, modifier));
}

void Orvane::onKeyUp(std::int32_t keyCode, std::int32_t modifier) {
  keyCode = remapped(keyRemap, keyCode);
  isDownDouble.erase(keyCode);
  isDown.erase(keyCode);
  isDownRepeat.erase(keyCode);
  if (!isUp.contains(keyCode)) {
    isUp[keyCode] = tick;
    runEvents(Event::KEY_UP, keyPayload(keyCode, modifier));
  }
}

void Orvane::onMouseDown(double x, double y, std::int32_t button) {
  setMousePosition(x, y);
  if (recordedButton(button)) {
    mouseButtonsDown[static_cast<std::size_t>(button)] = static_cast<std::int32_t>(tick);
    mouseButtonsUp[static_cast<std::size_t>(button)] = -1;
  }
  runEvents(Event::MOUSE_DOWN, {Value(mouse.x), Value(mouse.y), Value(button)});
}

void Orvane::onMouseUp(double x, double y, std::int32_t button) {
  setMousePosition(x, y);
  if (recordedButton(button)) {
    mouseButtonsUp[static_cast<std::size_t>(button)] = static_cast<std::int32_t>(tick);
    mouseButtonsDown[static_cast<std::size_t>(button)] = -1;
  }
  // The engine has the last word on a release: no later listener of the
  // window's notification sees it.
  if (platform::Window* w = window()) w->cancelMouseUp();
  runEvents(Event::MOUSE_UP, {Value(mouse.x), Value(mouse.y), Value(button)});
}

void Orvane::onMouseMove(double x, double y) {
  setMousePosition(x, y);
  runEvents(Event::MOUSE_MOVE, {Value(mouse.x), Value(mouse.y)});
}

void Orvane::setMousePosition(double x, double y) {
  pointerInWindow_ = Point(x, y);
  pointerLetterBox_ = letterBox();
  mouse.x = std::floor(screenToSceneX(x));
  mouse.y = std::floor(screenToSceneY(y));
}

void Orvane::followLetterBox() {
  if (pointerInWindow_ && letterBox() != pointerLetterBox_) setMousePosition(pointerInWindow_->x, pointerInWindow_->y);
}

void Orvane::onMouseWheel(double deltaX, double deltaY, std::int32_t deltaMode) {
  (void)deltaX, (void)deltaMode;
  if (deltaY == 0) return;
  mouseWheelDelta += deltaY > 0 ? 1 : -1;
  runEvents(Event::MOUSE_WHEEL, {Value(mouseWheelDelta)});
}

void Orvane::onTextInput(const std::string& text) { runEvents(Event::TEXT_INPUT, {Value(text)}); }

namespace {

struct TouchPlace {
  double x, y, dx, dy;
};

TouchPlace touchPlace(const Orvane& app, const platform::Touch& touch) {
  platform::Window* w = app.window();
  double width = w ? w->width() : 0;
  double height = w ? w->height() : 0;
  double s = app.internalScale;
  return {app.screenToSceneX(width * touch.x), app.screenToSceneY(height * touch.y), width * touch.dx / s,
          height * touch.dy / s};
}

void placeTouch(const Value& record, const TouchPlace& place) {
  record.set("x", Value::rawDouble(place.x));
  record.set("y", Value::rawDouble(place.y));
  record.set("dx", Value::rawDouble(place.dx));
  record.set("dy", Value::rawDouble(place.dy));
}

}  // namespace

void Orvane::onTouchStart(const platform::Touch& touch) {
  TouchPlace place = touchPlace(*this, touch);
  Value record = Value::map();
  placeTouch(record, place);
  record.set("id", Value(touch.id));
  record.set("tick", Value(tick));
  touches[touch.id] = record;
  runEvents(Event::TOUCH_START, {Value(touch.id), Value(place.x), Value(place.y)});
}

void Orvane::onTouchMove(const platform::Touch& touch) {
  auto it = touches.find(touch.id);
  if (it == touches.end()) return;
  TouchPlace place = touchPlace(*this, touch);
  placeTouch(it->second, place);
  runEvents(Event::TOUCH_MOVE, {Value(touch.id), Value(place.x), Value(place.y)});
}

void Orvane::onTouchEnd(const platform::Touch& touch) {
  TouchPlace place = touchPlace(*this, touch);
  runEvents(Event::TOUCH_END, {Value(touch.id), Value(place.x), Value(place.y)});
  touches.erase(touch.id);
}

void Orvane::onTouchCancel(const platform::Touch& touch) { onTouchEnd(touch); }

void Orvane::onWindowActivate() {
  focus = false;
  runEvents(Event::ACTIVATE);
}

void Orvane::onWindowFocusIn() {
  focus = true;
  runEvents(Event::FOCUS_IN);
}

void Orvane::onWindowFocusOut() {
  focus = false;
  runEvents(Event::FOCUS_OUT);
  // Keys released while another window had the focus never report their
  // release here: count them as released now, without events.
  std::vector<std::int32_t> held;
  held.reserve(isDown.size());
  for (const auto& [key, since] : isDown) held.push_back(key);
  for (std::int32_t key : held) {
    isUp[key] = tick;
    isDown.erase(key);
  }
}

std::int32_t Orvane::keyDown(std::int32_t keyCode) const {
  auto it = isDown.find(remapped(keyRemap, keyCode));
  return it == isDown.end() ? 0 : framesSince(tick, it->second);
}

std::int32_t Orvane::keyDownDouble(std::int32_t keyCode) const {
  auto it = isDownDouble.find(remapped(keyRemap, keyCode));
  return it == isDownDouble.end() ? 0 : framesSince(tick, it->second);
}

std::int32_t Orvane::mouseDown() const {
  std::int32_t b = mouseButtonsDown[0];
  return b < 0 ? 0 : framesSince(tick, static_cast<std::uint32_t>(b));
}

std::int32_t Orvane::mouseUp() const {
  std::int32_t b = mouseButtonsUp[0];
  return b < 0 ? 0 : framesSince(tick, static_cast<std::uint32_t>(b));
}

std::int32_t Orvane::rightMouseDown() const {
  std::int32_t b = mouseButtonsDown[2];
  return b < 0 ? 0 : framesSince(tick, static_cast<std::uint32_t>(b));
}

}  // namespace orvane
