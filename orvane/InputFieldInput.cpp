// Focus, the engine event hooks and the key and mouse bindings of the text
// field. The hooks are static and registered once per application, at the
// first focusing; they act only on the field that has the focus.
#include <string>

#include "orvane/BitmapFont.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/InputField.h"
#include "orvane/Orvane.h"
#include "orvane/Utf8.h"
#include "orvane/platform/Clipboard.h"
#include "orvane/platform/Clock.h"
#include "orvane/platform/OneShotTimer.h"

namespace orvane {
namespace {

// Holds the one field that has the keyboard focus, or null when none has it. `set_focused` writes
// it, and every hook reads it to pick its target.
InputField*& focusSlot() {
  static InputField* focused = nullptr;
  return focused;
}

// Who the hooks are to the event registry.
const int kHookOwner = 0;

// A payload shorter than the index asked for gives a default `Value` instead of reading past its
// end.
Value payloadItem(const EventPayload& payload, std::size_t i) { return i < payload.size() ? payload[i] : Value(); }

// Does nothing when there is no application or it has no window.
void setTextInput(bool on) {
  Orvane* app = Orvane::instance();
  if (platform::Window* window = app ? app->window() : nullptr) window->setTextInputEnabled(on);
}

// When the press being handled came, on the clock: a press can be handed
// over a frame or more after it came (the second click of a double click
// always is), and on a slow machine that frame alone outlasts the time
// allowed between two clicks.
double clockSeconds() {
  // Uses the application's input time when there is one and the platform clock otherwise. A time
  // of 0 or less gives 0; 1500 ms gives 1.5 seconds.
  Orvane* app = Orvane::instance();
  std::int32_t ms = app ? app->inputTime() : platform::Clock::milliseconds();
  return ms > 0 ? ms / 1000.0 : 0;
}

// Only the left Shift key extends a click selection, and it never does without an application.
bool leftShiftHeld() {
  Orvane* app = Orvane::instance();
  return app && app->keyDown(InputField::kLeftShift) != 0;
}

}  // namespace

std::uint32_t InputField::engineTick() {
  Orvane* app = Orvane::instance();
  return app ? app->tick : 0;
}

InputField* InputField::focus() { return focusSlot(); }

// Focusing a new field first unfocuses the previous holder, which clears the slot and schedules
// its own `regainFocus`. Listeners are registered whenever no field held the focus before, with
// the same owner and ids each time.
bool InputField::set_focused(bool value) {
  if (value) {
    // Refocusing the current holder only sets the flag; the blink is not restarted and no timer is
    // scheduled.
    if (focusSlot() == this) {
      focused_ = true;
      return value;
    }
    if (focusSlot()) {
      focusSlot()->set_focused(false);
    } else {
      registerListeners();
    }
    focusSlot() = this;
    // Restarts the blink so the caret shows at once: the elapsed count is 0, and 0 % fps is below
    // fps * 0.5.
    cursorBlinkOffset = engineTick();
    regainFocus();
    focused_ = true;
  } else {
    // Unfocusing a field that is not the holder only clears its own flag and leaves the slot
    // alone.
    if (focusSlot() == this) {
      focusSlot() = nullptr;
      regainFocus();
    }
    focused_ = false;
  }
  return value;
}

// Without an application nothing is registered. Each listener is keyed by the address of
// `kHookOwner` and a number from 0 to 6.
void InputField::registerListeners() {
  Orvane* app = Orvane::instance();
  if (!app) return;
  const void* owner = &kHookOwner;
  app->addEventListener(Event::ACTIVATE, {owner, 0}, [](const EventPayload&) { regainFocus(); });
  app->addEventListener(Event::TEXT_INPUT, {owner, 1}, [](const EventPayload& p) {
    // A payload without text is typed nothing.
    Value text = payloadItem(p, 0);
    if (text.isString()) textInputHook(text.asString());
  });
  app->addEventListener(Event::KEY_DOWN, {owner, 2}, [](const EventPayload& p) {
    keyDownHook(payloadItem(p, 0).toInt(), payloadItem(p, 1).toInt());
  });
  app->addEventListener(Event::KEY_DOWN_REPEAT, {owner, 3}, [](const EventPayload& p) {
    keyDownRepeatHook(payloadItem(p, 0).toInt(), payloadItem(p, 1).toInt());
  });
  app->addEventListener(Event::MOUSE_DOWN, {owner, 4}, [](const EventPayload& p) {
    mouseDownHook(payloadItem(p, 0).toNumber(), payloadItem(p, 1).toNumber(), payloadItem(p, 2).toInt());
  });
  app->addEventListener(Event::MOUSE_MOVE, {owner, 5}, [](const EventPayload& p) {
    mouseMoveHook(payloadItem(p, 0).toNumber(), payloadItem(p, 1).toNumber());
  });
  app->addEventListener(Event::MOUSE_UP, {owner, 6}, [](const EventPayload& p) {
    mouseUpHook(payloadItem(p, 0).toNumber(), payloadItem(p, 1).toNumber(), payloadItem(p, 2).toInt());
  });
}

// The lambda reads the slot when the timer fires, not when it is scheduled. So several calls in
// one frame end in whatever focus state holds by then.
void InputField::regainFocus() {
  // A moment later: the window switches text input on for the field that has
  // the focus by then, and off when none has it.
  platform::OneShotTimer::delay([] { setTextInput(focusSlot() != nullptr); }, 0);
}

// Drops the CR of each CRLF pair, so "a\r\nb" becomes "a\nb"; a lone '\r' is kept.
void InputField::textInputHook(const std::string& text) {
  if (!focusSlot()) return;
  std::string typed;
  typed.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    typed.push_back(text[i]);
  }
  focusSlot()->textHandler(typed);
}

void InputField::keyDownHook(std::int32_t keyCode, std::int32_t modifier) {
  if (focusSlot()) focusSlot()->keyDownHandler(keyCode, modifier);
}

void InputField::keyDownRepeatHook(std::int32_t keyCode, std::int32_t modifier) {
  if (focusSlot()) focusSlot()->keyDownRepeatHandler(keyCode, modifier);
}

void InputField::mouseDownHook(double x, double y, std::int32_t button) {
  if (focusSlot()) focusSlot()->mouseDownHandler(x, y, button);
}

void InputField::mouseMoveHook(double x, double y) {
  if (focusSlot()) focusSlot()->mouseMoveHandler(x, y);
}

void InputField::mouseUpHook(double x, double y, std::int32_t button) {
  if (focusSlot()) focusSlot()->mouseUpHandler(x, y, button);
}

// Ignores missing text and read-only fields. The custom parser sees the UTF-8 text before
// decoding, and `cleanText` then strips what the font cannot draw and what the filter matches. An
// empty result inserts nothing.
void InputField::textHandler(const std::optional<std::string>& text) {
  if (!text || readonly) return;
  std::u32string cleaned = cleanText(Utf8::decode(customTextInputParser ? customTextInputParser(*text) : *text));
  if (!cleaned.empty()) insertText(std::u32string_view(cleaned));
}

// Skips collapsed cursors, clamps each end to the text length and joins the pieces with no
// separator. Over "abcdef", cursors {1,3} and {5,4} give "bc" + "e" = "bce".
std::u32string InputField::selectedText() const {
  std::u32string copied;
  const std::u32string& text = get_text32();
  for (const TextCursor& c : cursors) {
    if (c.start == c.end) continue;
    auto from = static_cast<std::size_t>(std::clamp<std::int32_t>(first(c), 0, textLength()));
    auto to = static_cast<std::size_t>(std::clamp<std::int32_t>(last(c), 0, textLength()));
    copied.append(text, from, to - from);
  }
  return copied;
}

// With nothing selected the clipboard keeps its old content.
void InputField::copySelections() const {
  std::u32string copied = selectedText();
  if (copied.empty()) return;
  if (auto clipboard = platform::Clipboard::current()) clipboard->setText(Utf8::encode(copied));
}

// With Ctrl or Meta: A selects all and Shift+A clears the cursors. X copies even in a read-only
// field but deletes only selections, and only when the field is editable. Each clipboard action
// ends with `regainFocus`. Without those modifiers only Home and End are handled here; the other
// keys come through the repeat handler.
void InputField::keyDownHandler(std::int32_t keyCode, std::int32_t modifier) {
  const bool shift = (modifier & kShiftBits) != 0;
  if ((modifier & (kCtrlBits | kMetaBits)) != 0) {
    switch (keyCode) {
      case kKeyA:
        if (shift) {
          clearCursors();
        } else {
          selectAll();
        }
        break;
      case kKeyC:
        copySelections();
        regainFocus();
        break;
      case kKeyX:
        copySelections();
        if (!readonly) deleteBackwards(false, true);
        regainFocus();
        break;
      case kKeyV: {
        // A read-only field takes no pasted text, as it takes no typed text.
        auto clipboard = platform::Clipboard::current();
        std::string pasted = clipboard ? clipboard->getText() : std::string();
        if (!pasted.empty() && !readonly) insertText(std::string_view(pasted));
        regainFocus();
        break;
      }
      default:
        break;
    }
    return;
  }
  if (keyCode == kHome) homeOrEnd(false, shift);
  if (keyCode == kEnd) homeOrEnd(true, shift);
}

// Works from the first cursor only and always leaves one cursor. Home goes to the start of the
// caret's line. If the caret is already there, it goes to just past the newline found before it,
// or to 0. End goes to the start of the next line, held at len - 1 when that start is the text's
// end. If the caret already sits there, End goes on to the next newline.
void InputField::homeOrEnd(bool toEnd, bool extend) {
  const TextCursor c = cursors.front();
  const std::int32_t len = textLength();
  BitmapFontEntity& entity = *textFieldEntity;
  std::int32_t e;
  if (!toEnd) {
    e = entity.getCharAtLine(entity.getLineOfChar(c.end));
    if (c.end == e) {
      e = entity.getPreviousNewline(c.end - 1);
      if (e != 0) e += 1;
    }
  } else {
    e = entity.getCharAtLine(entity.getLineOfChar(c.end) + 1);
    if (c.end <= len - 1 && e == len) e = len - 1;
    if (c.end == e) e = entity.getNextNewline(c.end);
  }
  // The line table's closing entry lies one past the text: End stops at the
  // end instead.
  e = std::clamp(e, 0, len);
  // Without extend the selection collapses at the new spot. With extend the first cursor's start
  // is kept, and the other cursors and the anchor are dropped.
  if (!extend) {
    setSelection(e, e);
  } else {
    cursors.assign(1, TextCursor{c.start, e, std::nullopt});
    cursorsDirty = true;
  }
}

// Meta with Left or Right: one cursor at 0 or at the text length. Extending keeps the first
// cursor's start.
void InputField::jumpToEdge(bool toEnd, bool extend) {
  const TextCursor c = cursors.front();
  std::int32_t edge = toEnd ? textLength() : 0;
  cursors.assign(1, TextCursor{extend ? c.start : edge, edge, std::nullopt});
  cursorsDirty = true;
}

// The probe point is one font height above or below the caret, at the stored anchor x or else the
// caret's own x. The anchor is put back on the resulting cursor, so repeated Up and Down keep the
// same column.
void InputField::verticalMove(bool up, bool extend) {
  const TextCursor c = cursors.front();
  Rectangle r = textFieldEntity->characterRectangle(c.end);
  double x = c.anchor.value_or(r.x);
  double h = textFieldEntity->font->height;
  std::int32_t i = textFieldEntity->indexAtPoint(Point(x, up ? r.y - h : r.y + h));
  // No line above or below: to the start or the end of the text.
  if (i == c.end) i = up ? 0 : textLength();
  TextCursor& moved = setSelection(extend ? c.start : i, i);
  moved.anchor = x;
}

// Without Ctrl or Meta, editing and moving go one character at a time, and Return inserts a
// newline only in a multiline field. With Ctrl, deletes and moves go by words. With Meta, Left and
// Right jump to the edges instead.
void InputField::keyDownRepeatHandler(std::int32_t keyCode, std::int32_t modifier) {
  const bool shift = (modifier & kShiftBits) != 0;
  const bool meta = (modifier & kMetaBits) != 0;
  if ((modifier & (kCtrlBits | kMetaBits)) == 0) {
    switch (keyCode) {
      case kBackspace:
        if (!readonly) deleteBackwards(false, false);
        break;
      case kDelete:
        if (!readonly) deleteForwards(false);
        break;
      case kReturn:
        if (multiline && !readonly) insertText(std::u32string_view(U"\n"));
        break;
      case kLeft:
        if (shift) {
          moveSelections(-1);
        } else {
          moveCursors(-1);
        }
        break;
      case kRight:
        if (shift) {
          moveSelections(1);
        } else {
          moveCursors(1);
        }
        break;
      case kUp:
      case kDown:
        verticalMove(keyCode == kUp, shift);
        break;
      default:
        break;
    }
    return;
  }
  switch (keyCode) {
    case kBackspace:
      if (!readonly) deleteBackwards(true, false);
      break;
    case kDelete:
      if (!readonly) deleteForwards(true);
      break;
    case kLeft:
    case kRight: {
      bool right = keyCode == kRight;
      if (meta) {
        jumpToEdge(right, shift);
      } else if (shift) {
        moveSelections(right ? 1 : -1, true);
      } else {
        moveCursors(right ? 1 : -1, true);
      }
      break;
    }
    default:
      break;
  }
}

// Acts only on button 0 inside the field. Holding left Shift keeps the cursor's start and the
// earlier press point, so the drag extends the old selection.
void InputField::mouseDownHandler(double x, double y, std::int32_t button) {
  if (button != 0 || !containsPoint(Point(x, y))) return;
  setTextInput(true);
  mouseDown = true;
  mouse = Point(x, y);
  mousePoint = screenPointToLocalPoint(mouse);
  const bool extend = leftShiftHeld();
  if (!extend) mouseDownPoint = mousePoint;

  cursors.resize(1);
  std::int32_t i = indexAtPoint(mousePoint);
  TextCursor& c = cursors.front();
  c.end = i;
  if (!extend) c.start = i;
  c.anchor.reset();
  cursorsDirty = true;
  mouseOnlyDraggingEnd = extend;

  // `clickTime` starts at -100, so a first press never counts as a repeat. Presses at 1.0, 1.2 and
  // 1.4 s make a double and then a triple click. A fourth quick press finds `isDoubleClick` false
  // and counts as a double click again.
  double t = clockSeconds();
  if (t - clickTime < kMultiClickSeconds) {
    if (isDoubleClick) {
      isDoubleClick = false;
      isTripleClick = true;
      selectAll();
    } else {
      isDoubleClick = true;
      isTripleClick = false;
      TextCursor& word = cursors.front();
      // Selects the word around the click. A Shift-extended double click keeps its start and only
      // moves the end to the word's edge.
      if (!mouseOnlyDraggingEnd) word.start = textFieldEntity->previousWordBoundary(word.start + 1);
      word.end = textFieldEntity->nextWordBoundary(word.end - 1);
    }
  } else {
    isDoubleClick = false;
    isTripleClick = false;
  }
  // Reads the clock again after handling the press instead of reusing `t`.
  clickTime = clockSeconds();
}

void InputField::mouseMoveHandler(double x, double y) {
  mouse = Point(x, y);
  if (mouseDown) handleMouseMove();
}

// `p` is the index under the mouse now and `q` the index under the press point. After a double
// click the selection snaps to whole words. Dragging left of the pressed word's start swaps the
// ends, so the pressed word stays selected. After a triple click, dragging changes nothing.
void InputField::handleMouseMove() {
  mousePoint = screenPointToLocalPoint(Point(mouse));
  std::int32_t p = indexAtPoint(mousePoint);
  std::int32_t q = indexAtPoint(mouseDownPoint);
  TextCursor& c = cursors.front();
  const BitmapFontEntity& entity = *textFieldEntity;
  if (isDoubleClick) {
    // The selection grows by whole words.
    cursorsDirty = true;
    c.end = entity.nextWordBoundary(p - 1);
    if (mouseOnlyDraggingEnd) return;
    std::int32_t w = entity.previousWordBoundary(q + 1);
    if (c.end < w) {
      c.end = entity.previousWordBoundary(p);
      c.start = entity.nextWordBoundary(q - 1);
    } else {
      c.start = w;
      c.end = std::max(c.end, entity.nextWordBoundary(q - 1));
    }
  } else if (!isTripleClick) {
    cursorsDirty = true;
    c.end = p;
  }
}

// Only the left button ends the drag; the release position is not used.
void InputField::mouseUpHandler(double, double, std::int32_t button) {
  if (button == 0) mouseDown = false;
}

}  // namespace orvane
