// The text field's editing model: cursors and selections, insertion under
// the filter and the length limit, deletion, and the scroll that keeps the
// caret in view. Every change ends by restarting the caret blink and
// scrolling (`scrollToCursor`), so the caret shows at once.
#include "orvane/InputField.h"

#include <cmath>

#include "orvane/BitmapFont.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/Image.h"
#include "orvane/Mathz.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Utf8.h"
#include "orvane/platform/GL.h"
#include "orvane/shader/BasicFont.h"

namespace orvane {
namespace {

// A class of line breaks; as the default filter, cleanText removes them from typed text.
constexpr std::string_view kLineBreaks = "[\\n\\r]";

// The parts of a text before and from an index, the index held inside it: a
// cursor past the end appends there and deletes nothing.
std::u32string_view head(const std::u32string& s, std::int64_t n) {
  // For s = "abc", head(s, 5) is "abc", head(s, −1) is empty, and tail(s, 5) is empty.
  return std::u32string_view(s).substr(0, static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, std::ssize(s))));
}
std::u32string_view tail(const std::u32string& s, std::int64_t n) {
  return std::u32string_view(s).substr(static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, std::ssize(s))));
}
std::u32string joined(std::u32string_view a, std::u32string_view b, std::u32string_view c = {}) {
  std::u32string out;
  out.reserve(a.size() + b.size() + c.size());
  out.append(a).append(b).append(c);
  return out;
}

std::shared_ptr<QuadPoolEntity> invertingPool(std::int32_t layer) {
  auto pool = std::make_shared<QuadPoolEntity>(Image::getWhitePixel(), std::nullopt, shader::BasicFont::getShader());
  pool->isTransparent = true;
  // White quads show the inverse of what lies beneath them.
  pool->customBlendFunc = std::vector<std::int32_t>{GL_ONE_MINUS_DST_COLOR, GL_ZERO, GL_ONE, GL_ZERO};
  pool->layer = layer;
  return pool;
}

}  // namespace

InputField::InputField(std::shared_ptr<BitmapFontEntity> entity, const Point& fieldSize, double scale)
    : allowedRegex(kLineBreaks) {
  textFieldEntity = std::move(entity);
  size = Point(fieldSize.x, fieldSize.y);
  fontScale = scale;
  // Both overlays sit one layer above the text so they draw over its glyphs.
  cursorEntity = invertingPool(textFieldEntity->layer + 1);
  selectionEntity = invertingPool(textFieldEntity->layer + 1);
  // The text the entity already holds is not filtered.
  std::int32_t len = textLength();
  // Places a single caret after the existing text.
  setSelection(len, len);
}

InputField::~InputField() { set_focused(false); }

std::string InputField::get_text() const { return textFieldEntity->utf8Text(); }

const std::u32string& InputField::get_text32() const { return textFieldEntity->text; }

std::int32_t InputField::textLength() const { return textFieldEntity->length(); }

TextCursor& InputField::setSelection(std::int32_t start, std::int32_t end) {
  // Replaces all cursors with this one and returns a reference into the vector.
  cursors.assign(1, TextCursor{start, end, std::nullopt});
  cursorsDirty = true;
  scrollToCursor();
  return cursors.front();
}

void InputField::selectAll() { setSelection(0, textLength()); }

void InputField::clearCursors() {
  std::int32_t len = textLength();
  setSelection(len, len);
}

void InputField::removeMarked(const std::vector<bool>& marked) {
  // Walks backwards so an erase never shifts an index still to be visited.
  for (std::size_t i = marked.size(); i-- > 0;) {
    if (marked[i]) cursors.erase(cursors.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void InputField::moveCursors(std::int32_t amount, bool byWord) {
  const std::int64_t len = textLength();
  auto clamped = [len](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, len)); };
  std::vector<bool> marked(cursors.size(), false);
  std::int32_t previousEnd = -1;
  for (std::size_t i = 0; i < cursors.size(); ++i) {
    TextCursor& c = cursors[i];
    std::int32_t index;
    if (byWord) {
      // An amount of 0 counts as backwards here, as in the collapse below.
      index =
          clamped(amount < 1 ? textFieldEntity->previousWordBoundary(c.end) : textFieldEntity->nextWordBoundary(c.end));
    } else if (c.start == c.end) {
      // A caret at 3 moved by −1 goes to 2; one at 0 stays at 0.
      index = clamped(std::int64_t{first(c)} + amount);
    } else {
      // A selection collapses to the side the move goes to.
      index = clamped(amount < 1 ? first(c) : last(c));
    }
    c.end = index;
    c.start = c.end;
    // Only the cursor just before in the list is compared, so a caret landing on its position is
    // dropped.
    marked[i] = c.end == previousEnd;
    previousEnd = c.end;
    c.anchor.reset();
  }
  removeMarked(marked);
  cursorsDirty = true;
  scrollToCursor();
}

void InputField::moveSelections(std::int32_t amount, bool byWord) {
  const std::int64_t len = textLength();
  auto clamped = [len](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, len)); };
  std::vector<bool> marked(cursors.size(), false);
  std::int32_t previousEnd = -1;
  for (std::size_t i = 0; i < cursors.size(); ++i) {
    TextCursor& c = cursors[i];
    if (byWord) {
      c.end =
          clamped(amount < 1 ? textFieldEntity->previousWordBoundary(c.end) : textFieldEntity->nextWordBoundary(c.end));
    } else {
      c.end = clamped(std::int64_t{c.end} + amount);
    }
    // A selection is never merged; only a collapsed caret on the previous cursor's end is dropped.
    marked[i] = c.start == c.end && c.end == previousEnd;
    previousEnd = c.end;
    c.anchor.reset();
  }
  removeMarked(marked);
  cursorsDirty = true;
  scrollToCursor();
}

void InputField::replaceTailFrom(std::int32_t replaceIndex, const std::u32string& edited) {
  std::int32_t from = std::clamp<std::int32_t>(replaceIndex, 0, static_cast<std::int32_t>(edited.size()));
  // Only the text from the first cursor onward is handed back to the entity.
  textFieldEntity->insertText(tail(edited, from), from, -1);
}

void InputField::insertText(std::u32string_view typed) {
  std::u32string insert = cleanText(typed);
  const std::int32_t len = textLength();
  // A negative maxLength means no limit.
  if (maxLength_ >= 0) {
    if (cursors.size() < 2) {
      const TextCursor& c = cursors.front();
      // With one cursor the typed text is cut to fit: limit 10, length 8 and a 3-character
      // selection leave room 5, so "abcdefg" becomes "abcde".
      std::int64_t room = std::int64_t{maxLength_} - len + (last(c) - first(c));
      insert.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(room, 0, std::ssize(insert))));
    } else {
      std::int64_t resulting = len;
      for (const TextCursor& c : cursors) resulting += std::ssize(insert) - (last(c) - first(c));
      // With several cursors the insertion is all or nothing: if the total would pass the limit,
      // nothing changes.
      if (resulting > maxLength_) return;
    }
  }
  const auto inserted = static_cast<std::int32_t>(insert.size());
  std::u32string edited = textFieldEntity->text;
  std::int32_t replaceIndex = 0;
  std::int32_t previousShift = 0;
  std::int32_t previousStart = 0;
  std::vector<bool> marked(cursors.size(), false);
  for (std::size_t i = 0; i < cursors.size(); ++i) {
    TextCursor& c = cursors[i];
    if (i == 0) replaceIndex = first(c);
    c.start += previousShift;
    c.end += previousShift;
    std::int32_t shift = inserted - (last(c) - first(c));
    std::int32_t at = first(c);
    edited = joined(head(edited, at), insert, tail(edited, last(c)));
    c.end = at;
    c.start = at;
    // Scrolls with the caret at the insertion point, before it moves past the inserted text.
    scrollToCursor();
    c.end = at + inserted;
    c.start = at + inserted;
    c.anchor.reset();
    // Carets only merge when nothing was inserted, which happens when the filter or the limit
    // removed everything typed.
    if (insert.empty()) marked[i] = i > 0 && c.start == previousStart;
    previousStart = c.start;
    previousShift = shift;
  }
  removeMarked(marked);
  cursorsDirty = true;
  // The entity gets the edited text once, after every cursor has been applied.
  replaceTailFrom(replaceIndex, edited);
  scrollToCursor();
}

void InputField::insertText(std::string_view typed) { insertText(Utf8::decode(typed)); }

void InputField::deleteBackwards(bool byWord, bool selectionOnly) {
  deleteAtCursors([&](TextCursor& c, std::u32string& edited) {
    // A caret at 0, or any cursor when selectionOnly is set, takes the second branch.
    if (c.start == c.end && c.start > 0 && !selectionOnly) {
      if (byWord) {
        std::int32_t boundary = textFieldEntity->previousWordBoundary(c.end);
        edited = joined(head(edited, boundary), tail(edited, c.start));
        c.start = boundary;
      } else {
        // In "abc" a caret at 2 leaves "ac" with the caret at 1.
        edited = joined(head(edited, std::int64_t{first(c)} - 1), tail(edited, first(c)));
        c.start -= 1;
      }
      c.end = c.start;
    } else {
      // A selection goes; a caret removes nothing this way.
      edited = joined(head(edited, first(c)), tail(edited, last(c)));
      c.end = first(c);
      c.start = c.end;
    }
  });
}

void InputField::deleteForwards(bool byWord) {
  deleteAtCursors([&](TextCursor& c, std::u32string& edited) {
    if (c.start != c.end) {
      edited = joined(head(edited, first(c)), tail(edited, last(c)));
      c.end = first(c);
      c.start = c.end;
    } else if (byWord) {
      // The caret stays; the text from it up to the next word boundary goes.
      edited = joined(head(edited, c.start), tail(edited, textFieldEntity->nextWordBoundary(c.start)));
    } else {
      // At the end of the text there is nothing after the caret.
      edited = joined(head(edited, c.start), tail(edited, std::int64_t{c.start} + 1));
    }
  });
}

void InputField::deleteAtCursors(const std::function<void(TextCursor&, std::u32string&)>& edit) {
  std::u32string edited = textFieldEntity->text;
  std::int32_t replaceIndex = -1;
  std::int32_t previousStart = 0;
  std::vector<bool> marked(cursors.size(), false);
  for (std::size_t i = 0; i < cursors.size(); ++i) {
    TextCursor& c = cursors[i];
    edit(c, edited);
    // Read after the edit, so it is the first cursor's position in the edited text.
    if (i == 0) replaceIndex = first(c);
    // Carets that the deletion brought together become one.
    marked[i] = i > 0 && c.start == previousStart;
    previousStart = c.start;
    c.anchor.reset();
  }
  removeMarked(marked);
  cursorsDirty = true;
  replaceTailFrom(replaceIndex, edited);
  scrollToCursor();
}

std::u32string InputField::cleanText(std::u32string_view text) const {
  // The font drops what it cannot draw, then matches of allowedRegex are removed.
  std::string drawable = Utf8::encode(textFieldEntity->font->cleanText(text));
  return Utf8::decode(allowedRegex.replaceAll(drawable));
}

std::string InputField::cleanText(std::string_view text) const { return Utf8::encode(cleanText(Utf8::decode(text))); }

void InputField::updateAllowedCharacters() {
  std::string pattern;
  if (allowedCharacters_.empty()) {
    // "^" matches only an empty place: a multiline field removes nothing.
    pattern = multiline ? "^" : std::string(kLineBreaks);
  } else {
    // A negated class: "0-9" becomes "[^0-9]", which removes every non-digit.
    pattern = "[^" + allowedCharacters_ + "]";
  }
  allowedRegex = Regex(pattern);
  std::u32string cleaned = cleanText(get_text32());
  // Only text the new filter changes is replaced, and the caret moves to its end.
  if (cleaned != get_text32()) {
    auto len = static_cast<std::int32_t>(cleaned.size());
    setSelection(len, len);
    textFieldEntity->setText(std::move(cleaned));
  }
}

const std::string& InputField::set_allowedCharacters(const std::string& value) {
  if (value == allowedCharacters_) return allowedCharacters_;
  std::string previous = std::move(allowedCharacters_);
  allowedCharacters_ = value;
  try {
    updateAllowedCharacters();
  } catch (const RegexError&) {
    // A class that does not compile leaves the field as it was.
    allowedCharacters_ = std::move(previous);
    // The error still reaches the caller after the old class is restored.
    throw;
  }
  return allowedCharacters_;
}

std::int32_t InputField::set_maxLength(std::int32_t value) {
  // A negative value sets no limit; a limit under the current length replaces the text from that
  // index on with nothing and moves the caret to the end.
  if (value >= 0 && value < textLength()) {
    textFieldEntity->insertText(std::u32string_view(), value, -1);
    std::int32_t len = textLength();
    setSelection(len, len);
    scrollToCursor();
  }
  maxLength_ = value;
  return value;
}

void InputField::scrollToCursor() {
  // Every call restarts the caret blink at the current engine tick.
  cursorBlinkOffset = engineTick();
  double& sx = scrollPosition.x;
  const double w = size.x;
  double best = Mathz::MAX_INT;
  std::optional<Rectangle> chosen;
  for (const TextCursor& c : cursors) {
    Rectangle r = textFieldEntity->characterRectangle(c.end);
    // How far the character box lies outside the visible columns sx to sx + w − 1: with sx 0, w
    // 100 and a box from 120 to 130 it is max(−120, 31) = 31.
    double overshoot = std::trunc(std::max(sx - r.x, r.get_right() - (w + sx - 1)));
    // Boxes already in view score 0 or less and are skipped; of the rest, the one needing the
    // least scroll wins.
    if (overshoot > 0 && overshoot < best) {
      best = overshoot;
      chosen = r;
    }
  }
  if (chosen) {
    // A box left of the view aligns its left edge with sx; one to the right puts its right edge in
    // the last visible column.
    if (sx > chosen->x) {
      sx = chosen->x;
    } else if (chosen->get_right() - w + 1 > sx) {
      sx = chosen->get_right() - w + 1;
    }
  }
  const double t = textFieldEntity->calculatedWidth;
  // Never scroll past the end of the text: with text 300 wide and a field 100 wide, sx stops at
  // 201.
  if (t + 1 > w && sx > t - w + 1) sx = t - w + 1;
  // Text that fits, or a scroll left of the padding, rests at −leftScrollPadding.
  if (-leftScrollPadding_ > sx || w >= t + 1) sx = -leftScrollPadding_;
}

std::int32_t InputField::set_leftScrollPadding(std::int32_t value) {
  // A field resting at the old padding moves to the new one; any other scroll is kept.
  if (scrollPosition.x == -leftScrollPadding_) scrollPosition.x = -value;
  leftScrollPadding_ = value;
  return value;
}

}  // namespace orvane
