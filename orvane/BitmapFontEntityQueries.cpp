// What a text field asks of a laid-out text: character and caret boxes, the
// index under a point, lines, newlines and word boundaries. Everything reads
// the last layout: `lines`, `charToQuad`, `glyphAtQuad` and the positions of
// the quads in the mesh.
//
// A caret index runs from 0 to the length. Positions outside the text read
// as no character, and the answers that could point one past the end (a
// click right of the last line, whose closing entry is length + 1, or a word
// boundary searched for past the end) are held at the length.
#include <algorithm>
#include <cmath>

#include "orvane/BitmapFont.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/Regex.h"
#include "orvane/Utf8.h"

namespace orvane {
namespace {

// Matches a two-character window in which exactly one character is a word
// character: the window's own start and end never count as boundaries.
const Regex& wordBoundary() {
  static const Regex pattern("(?!^)\\b(?!$)");
  return pattern;
}

}  // namespace

char32_t BitmapFontEntity::internalCharAt(std::int32_t index) const {
  if (index < 0 || index >= length()) return 0;
  return isPassword ? passwordCharacter : text[static_cast<std::size_t>(index)];
}

std::int32_t BitmapFontEntity::quadOfChar(std::int32_t index) const {
  return index >= 0 && static_cast<std::size_t>(index) < charToQuad.size() ? charToQuad[static_cast<std::size_t>(index)]
                                                                           : 0;
}

const pieces::BitmapFontGlyph* BitmapFontEntity::glyphOfQuad(std::int32_t quad) const {
  if (quad < 0 || static_cast<std::size_t>(quad) >= glyphAtQuad.size()) return nullptr;
  char32_t shown = glyphAtQuad[static_cast<std::size_t>(quad)];
  return shown ? font->glyph(shown) : nullptr;
}

double BitmapFontEntity::quadX(std::int32_t quad) const {
  const pieces::Floats& vertices = *mesh->vertices->value;
  auto at = static_cast<std::size_t>(quad) * 18;
  return quad >= 0 && at < vertices.size() ? vertices[at] : 0;
}

double BitmapFontEntity::quadY(std::int32_t quad) const {
  const pieces::Floats& vertices = *mesh->vertices->value;
  auto at = static_cast<std::size_t>(quad) * 18 + 1;
  return quad >= 0 && at < vertices.size() ? vertices[at] : 0;
}

double BitmapFontEntity::after(std::int32_t quad) const {
  const pieces::BitmapFontGlyph* g = glyphOfQuad(quad);
  double offsets = g ? g->frontOffset + g->backOffset : 0;
  return std::floor(quadX(quad) + offsets) - 1;
}

Rectangle BitmapFontEntity::characterRectangle(std::int32_t index) const {
  const double h = font->height;
  const std::int32_t len = length();
  index = std::max(index, 0);
  // Newlines at `from` and directly before it.
  auto newlinesBackFrom = [this](std::int32_t from) {
    std::int32_t n = 0;
    for (std::int32_t i = from; i >= 0 && internalCharAt(i) == U'\n'; --i) ++n;
    return n;
  };

  if (numQuads == 0) {
    if (index == 0) return Rectangle(0, 0, 0, h);
    return Rectangle(0, newlinesBackFrom(std::min(index, len - 1)) * h, 0, h);
  }
  if (index >= len) {
    std::int32_t n = newlinesBackFrom(len - 1);
    std::int32_t last = quadOfChar(len - 1);
    if (n > 0) return Rectangle(0, std::floor(quadY(last - 1)) + n * h, 0, h);
    std::int32_t q = std::min(last, numQuads - 1);
    return Rectangle(after(q), std::floor(quadY(q)), 0, h);
  }
  std::int32_t r = quadOfChar(index);
  if (internalCharAt(index) == U'\n') {
    std::int32_t n = newlinesBackFrom(index);
    if (n > 1) return Rectangle(0, std::floor(quadY(r - 1)) + (n - 1) * h, 0, h);
    // A line break with no quad before it (the text starts with it) stands
    // at the line start, as an empty line's caret does.
    if (r - 1 < 0) return Rectangle(0, 0, 0, h);
    return Rectangle(after(r - 1), std::floor(quadY(r - 1)), 0, h);
  }
  if (r >= numQuads) return Rectangle(after(r - 1), std::floor(quadY(r - 1)), 0, h);
  const pieces::BitmapFontGlyph* g = glyphOfQuad(r);
  return Rectangle(std::floor(quadX(r)), std::floor(quadY(r)), g ? g->backOffset : 0, h);
}

std::int32_t BitmapFontEntity::lineStartIn(std::int32_t line) const {
  return lines[static_cast<std::size_t>(
      std::clamp<std::int32_t>(line, 0, static_cast<std::int32_t>(lines.size()) - 1))];
}

std::int32_t BitmapFontEntity::indexAtPoint(const Point& point) const {
  if (numQuads == 0) return 0;
  const std::int32_t len = length();
  const auto lineCount = static_cast<std::int32_t>(lines.size());
  const double h = font->height;
  double row = h > 0 ? std::floor((point.y - characterRectangle(0).y) / h) : 0;
  if (std::isnan(row) || row < 0) return 0;
  if (row >= lineCount) return len;
  auto line = static_cast<std::int32_t>(row);
  std::int32_t lo = lines[static_cast<std::size_t>(line)];
  std::int32_t hi = line + 1 < lineCount ? lines[static_cast<std::size_t>(line) + 1] : len;
  auto mid = [this](std::int32_t i) {
    Rectangle r = characterRectangle(i);
    return std::floor(r.x + r.get_width() * 0.5);
  };
  std::int32_t result;
  if (point.x < mid(lo)) {
    result = lo;
  } else if (point.x >= mid(hi - 1)) {
    char32_t c = internalCharAt(hi - 1);
    result = c == U' ' || c == U'\n' ? hi - 1 : hi;
  } else {
    std::int32_t top = hi - 1;
    do {
      std::int32_t m = static_cast<std::int32_t>(std::ceil((lo + top) * 0.5));
      if (point.x >= mid(m)) {
        lo = m;
      } else {
        top = m - 1;
      }
    } while (lo < top);
    result = lo + 1;
  }
  return std::clamp(result, 0, len);
}

std::int32_t BitmapFontEntity::getLineOfChar(std::int32_t index) const {
  const std::int32_t len = length();
  const auto lineCount = static_cast<std::int32_t>(lines.size());
  if (index > len - 1 && internalCharAt(len - 1) == U'\n') return lineCount;
  const double h = font->height;
  double line = h > 0 ? std::floor(characterRectangle(index).y / h) : 0;
  return static_cast<std::int32_t>(std::clamp(line, 0.0, static_cast<double>(lineCount - 1)));
}

std::int32_t BitmapFontEntity::getCharAtLine(std::int32_t line) const {
  if (line > static_cast<std::int32_t>(lines.size()) - 1) return length();
  return lineStartIn(line);
}

std::int32_t BitmapFontEntity::getNextNewline(std::int32_t index) const {
  const std::int32_t len = length();
  if (isPassword) return len;
  for (std::int32_t i = std::max(index, 0); i < len; ++i) {
    if (text[static_cast<std::size_t>(i)] == U'\n') return i;
  }
  return len;
}

std::int32_t BitmapFontEntity::getPreviousNewline(std::int32_t index) const {
  const std::int32_t len = length();
  if (index > len - 1 && internalCharAt(len - 1) == U'\n') return len;
  for (std::int32_t i = std::min(index, len - 1); i >= 0; --i) {
    if (internalCharAt(i) == U'\n') return i;
  }
  return 0;
}

bool BitmapFontEntity::wordBoundaryIn(std::int32_t from, std::int32_t count) const {
  const std::int32_t len = length();
  if (from < 0 || from >= len) return false;
  count = std::min(count, len - from);
  return wordBoundary().search(
      Utf8::encode(std::u32string_view(text).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count))));
}

std::int32_t BitmapFontEntity::nextWordBoundary(std::int32_t index) const {
  const std::int32_t len = length();
  if (isPassword || index >= len) return len;
  if (index < 0) return 0;
  for (std::int32_t j = index; j <= len; ++j) {
    if (wordBoundaryIn(j + 1, 2)) return std::min(j + 2, len);
  }
  return len;
}

std::int32_t BitmapFontEntity::previousWordBoundary(std::int32_t index) const {
  if (isPassword) return 0;
  const std::int32_t len = length();
  if (index >= len) index = len - 1;
  for (std::int32_t j = index - 1; j >= 2; --j) {
    if (wordBoundaryIn(j - 2, 2)) return j - 1;
  }
  return 0;
}

}  // namespace orvane
