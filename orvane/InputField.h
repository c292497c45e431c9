#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/Matrix4.h"
#include "orvane/Point.h"
#include "orvane/Rectangle.h"
#include "orvane/Regex.h"

namespace orvane {

class BitmapFontEntity;
class QuadPoolEntity;
class Scene;

// One cursor of a text field. `start` is where the selection was begun and
// stays while it is extended; `end` moves and carries the caret. `anchor` is
// the x that Up and Down keep; any other change drops it.
struct TextCursor {
  std::int32_t start = 0;
  std::int32_t end = 0;
  std::optional<double> anchor;
};

// The engine's editable text field. It edits the text of a text entity that
// its owner creates and holds, and adds what editing needs: cursors with
// selections, a character filter, an optional length limit, a horizontal
// scroll that keeps the caret in view, and two quad pools for the caret and
// the selection, drawn in inverted colours.
//
// At most one field has the keyboard focus (`focus`). The first focusing
// registers static hooks on the engine's events; they act only on the field
// that has the focus. The owner calls `update` once per frame with the scene
// that shows the field.
//
// Indices count characters (code points) of the text; text goes in and out
// as UTF-8.
//
// The editing model lives in InputField.cpp; focus, keys and mouse in
// InputFieldInput.cpp; placement, hit testing and drawing in
// InputFieldDraw.cpp.
class InputField {
 public:
  // Key codes and modifier bits (SDL's, as the engine's key events carry).
  static constexpr std::int32_t kBackspace = 8;
  static constexpr std::int32_t kReturn = 13;
  static constexpr std::int32_t kDelete = 127;
  static constexpr std::int32_t kKeyA = 97;
  static constexpr std::int32_t kKeyC = 99;
  static constexpr std::int32_t kKeyV = 118;
  static constexpr std::int32_t kKeyX = 120;
  static constexpr std::int32_t kHome = 0x4000004A;
  static constexpr std::int32_t kEnd = 0x4000004D;
  static constexpr std::int32_t kRight = 0x4000004F;
  static constexpr std::int32_t kLeft = 0x40000050;
  static constexpr std::int32_t kDown = 0x40000051;
  static constexpr std::int32_t kUp = 0x40000052;
  static constexpr std::int32_t kLeftShift = 0x400000E1;
  static constexpr std::int32_t kCtrlBits = 0x40 | 0x80;
  static constexpr std::int32_t kMetaBits = 0x400 | 0x800;
  static constexpr std::int32_t kShiftBits = 0x1 | 0x2;
  // Presses closer together than this make double and triple clicks.
  static constexpr double kMultiClickSeconds = 0.3;
  // The caret's blink period in frames when the frame-rate setting is 0
  // (unlimited), as the engine then runs at this rate.
  static constexpr std::int32_t kUnlimitedFrameRate = 144;

  InputField(std::shared_ptr<BitmapFontEntity> textFieldEntity, const Point& size, double fontScale = 1.0);
  // A field that goes away gives up the focus first.
  ~InputField();
  InputField(const InputField&) = delete;
  InputField& operator=(const InputField&) = delete;

  // --- text and cursor model ------------------------------------------------
  std::string get_text() const;
  const std::u32string& get_text32() const;
  std::int32_t textLength() const;

  static std::int32_t first(const TextCursor& cursor) { return std::min(cursor.start, cursor.end); }
  static std::int32_t last(const TextCursor& cursor) { return std::max(cursor.start, cursor.end); }
  TextCursor& setSelection(std::int32_t start, std::int32_t end);
  void selectAll();
  void clearCursors();
  void moveCursors(std::int32_t amount, bool byWord = false);
  void moveSelections(std::int32_t amount, bool byWord = false);
  void insertText(std::u32string_view text);
  void insertText(std::string_view text);
  void deleteBackwards(bool byWord = false, bool selectionOnly = false);
  void deleteForwards(bool byWord = false);
  // The text without what the font cannot draw and what the filter matches.
  std::u32string cleanText(std::u32string_view text) const;
  std::string cleanText(std::string_view text) const;
  std::int32_t get_maxLength() const { return maxLength_; }
  std::int32_t set_maxLength(std::int32_t value);
  const std::string& get_allowedCharacters() const { return allowedCharacters_; }
  const std::string& set_allowedCharacters(const std::string& value);
  void updateAllowedCharacters();
  void scrollToCursor();
  std::int32_t get_leftScrollPadding() const { return leftScrollPadding_; }
  std::int32_t set_leftScrollPadding(std::int32_t value);

  // --- focus and input ------------------------------------------------------
  bool get_focused() const { return focused_; }
  bool set_focused(bool value);
  static InputField* focus();
  static void registerListeners();
  static void regainFocus();
  static void textInputHook(const std::string& text);
  static void keyDownHook(std::int32_t keyCode, std::int32_t modifier);
  static void keyDownRepeatHook(std::int32_t keyCode, std::int32_t modifier);
  static void mouseDownHook(double x, double y, std::int32_t button);
  static void mouseMoveHook(double x, double y);
  static void mouseUpHook(double x, double y, std::int32_t button);

  void textHandler(const std::optional<std::string>& text);
  void keyDownHandler(std::int32_t keyCode, std::int32_t modifier);
  void keyDownRepeatHandler(std::int32_t keyCode, std::int32_t modifier);
  void mouseDownHandler(double x, double y, std::int32_t button);
  void mouseMoveHandler(double x, double y);
  void handleMouseMove();
  void mouseUpHandler(double x, double y, std::int32_t button);

  // --- placement and drawing --------------------------------------------------
  std::int32_t offsetX() const;
  bool containsPoint(const Point& screenPoint) const;
  Point screenPointToLocalPoint(const Point& screenPoint) const;
  std::int32_t indexAtPoint(const Point& localPoint) const;
  void update(Scene* scene);
  void updateCursors();
  void updateLayers();

  // --- state ------------------------------------------------------------------
  bool readonly = false;
  // The filter: every character it matches is removed from incoming text.
  Regex allowedRegex;
  Matrix4 transform;
  Point size{100, 10};
  double fontScale = 1.0;
  bool multiline = false;
  std::function<std::string(const std::string&)> customTextInputParser;
  Point scrollPosition;
  std::shared_ptr<BitmapFontEntity> textFieldEntity;
  std::shared_ptr<QuadPoolEntity> cursorEntity;
  std::shared_ptr<QuadPoolEntity> selectionEntity;
  std::vector<TextCursor> cursors;
  bool cursorsDirty = false;
  std::uint32_t cursorBlinkOffset = 0;
  bool isDoubleClick = false;
  bool isTripleClick = false;
  double clickTime = -100;
  bool mouseDown = false;
  Point mouse;
  Point mouseDownPoint;
  Point mousePoint;
  bool mouseOnlyDraggingEnd = false;

  // Whether the caret shows in this frame: half of each second of frames.
  bool caretVisible() const;

 private:
  // The text entity's transform: scrolled, placed by `transform`, moved by
  // the alignment offset.
  Matrix4 placement() const;
  Rectangle maskRectangle() const;
  // The clipboard text of every selection, in cursor order.
  std::u32string selectedText() const;
  void copySelections() const;
  void homeOrEnd(bool end, bool extend);
  void verticalMove(bool up, bool extend);
  void jumpToEdge(bool toEnd, bool extend);
  void removeMarked(const std::vector<bool>& marked);
  // Runs `edit` on each cursor in turn over the text being edited, then
  // merges the carets that met and puts the edited text in place.
  void deleteAtCursors(const std::function<void(TextCursor&, std::u32string&)>& edit);
  void replaceTailFrom(std::int32_t replaceIndex, const std::u32string& edited);
  // The engine's frame counter; 0 without a running application.
  static std::uint32_t engineTick();

  std::int32_t maxLength_ = -1;
  std::string allowedCharacters_;
  std::int32_t leftScrollPadding_ = 0;
  bool focused_ = false;
};

}  // namespace orvane
