// Laying a text out: lines, wrapping, alignment and one quad per drawn
// character. The questions a text field asks of the layout are answered in
// BitmapFontEntityQueries.cpp.
#include "orvane/BitmapFontEntity.h"

#include <algorithm>
#include <cmath>

#include "orvane/BitmapFont.h"
#include "orvane/Image.h"
#include "orvane/Utf8.h"
#include "orvane/shader/BasicFont.h"

namespace orvane {
namespace {

std::int32_t clampIndex(std::int64_t index, std::int32_t length) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(index, 0, length));
}

}  // namespace

BitmapFontEntity::BitmapFontEntity(std::shared_ptr<BitmapFont> theFont, std::u32string theText, const Color& color,
                                   TextAlignment alignment)
    : QuadPoolEntity(theFont->image, shader::BlendMode::NORMAL,
                     shader::BasicFont::getShader(shader::BlendMode::NORMAL)) {
  // The font program takes the pool colour as a uniform, as the default one does.
  useColorUniforms = true;
  set_mask(std::nullopt);
  font = std::move(theFont);
  text = std::move(theText);
  setColor(color);
  textAlignment = alignment;
  create();
  isTransparent = true;
}

BitmapFontEntity::BitmapFontEntity(std::shared_ptr<BitmapFont> theFont, std::string_view theText, const Color& color,
                                   TextAlignment alignment)
    : BitmapFontEntity(std::move(theFont), Utf8::decode(theText), color, alignment) {}

std::string BitmapFontEntity::utf8Text() const { return Utf8::encode(text); }

void BitmapFontEntity::setText(std::u32string newText) {
  if (newText == text) return;
  text = std::move(newText);
  create();
}

void BitmapFontEntity::setText(std::string_view newText) { setText(Utf8::decode(newText)); }

void BitmapFontEntity::insertText(std::u32string_view newText, std::int32_t index, std::int32_t removeCount) {
  std::int32_t len = length();
  if (index == -1) index = len;
  std::int32_t at = clampIndex(index, len);
  // The tail resumes after the removed characters; a negative count other
  // than "to the end" removes nothing.
  std::int32_t resume = removeCount == -1 ? len : clampIndex(std::int64_t{at} + std::max(removeCount, 0), len);
  std::u32string result;
  result.reserve(static_cast<std::size_t>(at) + newText.size() + static_cast<std::size_t>(len - resume));
  result.append(text, 0, static_cast<std::size_t>(at));
  result.append(newText);
  result.append(text, static_cast<std::size_t>(resume));
  if (result == text) return;
  text = std::move(result);
  create(index >= 0 ? index : 0);
}

void BitmapFontEntity::insertText(std::string_view newText, std::int32_t index, std::int32_t removeCount) {
  insertText(Utf8::decode(newText), index, removeCount);
}

char32_t BitmapFontEntity::textAt(std::int32_t index) const {
  return index >= 0 && index < length() ? text[static_cast<std::size_t>(index)] : 0;
}

std::int32_t BitmapFontEntity::advanceOf(char32_t character) const {
  const pieces::BitmapFontGlyph* g = character ? font->glyph(character) : nullptr;
  return g ? g->backOffset : 0;
}

void BitmapFontEntity::recalculateLines() {
  lines.assign(1, 0);
  if (isPassword) return;
  // A carriage return breaks a line as a line feed does (so CR LF gives an
  // empty paragraph between).
  std::vector<std::int32_t> paragraphLengths;
  std::int32_t run = 0;
  for (char32_t c : text) {
    if (c == U'\n' || c == U'\r') {
      paragraphLengths.push_back(run);
      run = 0;
    } else {
      ++run;
    }
  }
  paragraphLengths.push_back(run);

  if (maxLineWidth <= 0) {
    for (std::int32_t paragraph : paragraphLengths) lines.push_back(lines.back() + paragraph + 1);
    return;
  }

  auto breakable = [this](std::int32_t index) {
    char32_t c = textAt(index);
    return c == U' ';
  };
  std::int32_t consumed = 0;
  for (std::size_t p = 0; p < paragraphLengths.size(); ++p) {
    // Every paragraph but the last carries its line break.
    std::int32_t paraLength = paragraphLengths[p] + (p + 1 < paragraphLengths.size() ? 1 : 0);
    std::int32_t paraStart = consumed;
    std::int32_t pos = 0;
    while (pos < paraLength) {
      std::int32_t width = 0;
      std::int32_t count = 0;
      bool reachedEnd = false;
      for (;;) {
        std::int32_t j = pos + count;
        width += advanceOf(textAt(consumed + count));
        if (j >= paraLength) {
          reachedEnd = true;
          break;
        }
        if (width > maxLineWidth && count > 0) break;
        ++count;
      }
      std::int32_t taken = count;
      if (!reachedEnd && count > 1) {
        // Break after the last space that is followed by a non-space. The
        // first character that did not fit never serves as the break, even
        // when it is a space: "AB AB" at a width that ends inside the space
        // breaks as "AB", " A", "B".
        for (std::int32_t k = count - 1; k >= 2; --k) {
          if (breakable(paraStart + pos + k) && !breakable(paraStart + pos + k + 1)) {
            taken = k + 1;
            break;
          }
        }
      }
      pos += taken;
      consumed += taken;
      lines.push_back(consumed);
    }
  }
}

std::int32_t BitmapFontEntity::centerOffset(std::int32_t lineStart, std::int32_t lineEnd) const {
  // Trailing spaces and line breaks do not count; past the end of the text
  // there is nothing to step over, so the last unwrapped line keeps them.
  std::int32_t last = lineEnd - 1;
  while (last >= lineStart && last < length()) {
    char32_t c = internalCharAt(last);
    if (c != U'\n' && c != U' ') break;
    --last;
  }
  if (last < lineStart) last = lineEnd - 1;
  std::int64_t sum = 0;
  for (std::int32_t c = last; c >= lineStart; --c) sum += advanceOf(internalCharAt(c));
  return -static_cast<std::int32_t>(std::floor(static_cast<double>(sum) * 0.5));
}

void BitmapFontEntity::create(std::int32_t startIndex) {
  std::int32_t start = maxLineWidth <= -1 ? startIndex : 0;
  recalculateLines();
  const std::int32_t len = length();
  const std::int32_t h = font->height;

  // Single-line left-aligned text (which password text always is) keeps the
  // quads of the characters before the edit.
  bool continuing = false;
  std::int32_t pen = 0;
  if (start > 1 && textAlignment == TextAlignment::LEFT && lines.size() <= 1) {
    if (start >= len - 1) start = len - 2;
    const auto known = static_cast<std::int32_t>(charToQuad.size());
    if (start >= 1 && start < known) {
      std::int32_t firstDropped = charToQuad[static_cast<std::size_t>(start)];
      if (const pieces::BitmapFontGlyph* g = glyphOfQuad(firstDropped - 1)) {
        pen = static_cast<std::int32_t>(
            std::floor(quadX(charToQuad[static_cast<std::size_t>(start - 1)]) + g->frontOffset + g->backOffset));
        calculatedWidth = pen;
        std::int32_t lastUsed = numQuads - 1;
        for (std::int32_t q = firstDropped; q <= lastUsed; ++q) removeQuad(q, true);
        if (firstDropped >= 0 && static_cast<std::size_t>(firstDropped) < glyphAtQuad.size()) {
          glyphAtQuad.resize(static_cast<std::size_t>(firstDropped));
        }
        continuing = true;
      }
    }
  }
  if (!continuing) {
    start = 0;
    clearPool();
    glyphAtQuad.clear();
    calculatedWidth = 0;
  }
  charToQuad.resize(std::min(charToQuad.size(), static_cast<std::size_t>(start)));

  const double clipWidth = font->width - 1.01;
  const double clipHeight = h - 0.01;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::int32_t lineStart = start > 0 ? start : lines[k];
    std::int32_t lineEnd = k + 1 < lines.size() ? lines[k + 1] : len;
    if (!continuing) pen = 0;
    double y = static_cast<double>(h) * static_cast<double>(k);
    std::int32_t offset = textAlignment == TextAlignment::CENTER ? centerOffset(lineStart, lineEnd) : 0;
    for (std::int32_t c = lineStart; c < lineEnd; ++c) {
      if (static_cast<std::size_t>(c) >= charToQuad.size()) charToQuad.resize(static_cast<std::size_t>(c) + 1, 0);
      charToQuad[static_cast<std::size_t>(c)] = numQuads;
      char32_t shown = internalCharAt(c);
      const pieces::BitmapFontGlyph* g = shown ? font->glyph(shown) : nullptr;
      if (!g) continue;
      std::int32_t q = numQuads;
      Quad quad;
      quad.position = Vector3(offset + pen - g->frontOffset, y, 0);
      quad.clipPosition = Point(g->x, g->y);
      quad.clipSize = Point(clipWidth, clipHeight);
      updateQuad(q, quad);
      if (static_cast<std::size_t>(q) >= glyphAtQuad.size()) glyphAtQuad.resize(static_cast<std::size_t>(q) + 1, 0);
      glyphAtQuad[static_cast<std::size_t>(q)] = shown;
      pen += g->backOffset;
    }
    calculatedWidth = std::max(calculatedWidth, pen);
  }
  resetUnusedQuads();
  calculatedHeight = h * static_cast<std::int32_t>(lines.size());
}

const std::optional<Rectangle>& BitmapFontEntity::set_mask(std::optional<Rectangle> rect) {
  mask_ = rect;
  if (mask_) {
    setUniform("mask", mask_->toArray());
  } else {
    setUniform("mask", {-1, -1, -1, -1});
  }
  return mask_;
}

}  // namespace orvane
