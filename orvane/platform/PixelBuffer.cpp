/*
 * Stores pixels as RGBA bytes, straight or premultiplied, and gives every pixel access in straight
 * ARGB. Reads unpremultiply on the way out, and writes go through writeStraight, which
 * premultiplies when the buffer does; rectangle operations first clip the rectangle to a span of
 * whole pixels, then visit it row by row.
 */
#include "orvane/platform/PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvane::platform {

PixelBuffer::PixelBuffer(std::uint32_t width, std::uint32_t height, bool premultiplied)
    : width_(width),
      height_(height),
      rgba_(static_cast<std::size_t>(width) * height * 4, 0),
      premultiplied_(premultiplied) {}

PixelBuffer::PixelBuffer(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba, bool premultiplied)
    : width_(width), height_(height), rgba_(std::move(rgba)), premultiplied_(premultiplied) {
  if (rgba_.size() != static_cast<std::size_t>(width) * height * 4) {
    throw std::invalid_argument("pixel buffer: byte count does not match the size");
  }
}

void PixelBuffer::setPremultiplied(bool premultiplied) {
  if (premultiplied == premultiplied_) return;
  premultiplied_ = premultiplied;
  for (std::size_t i = 0; i < rgba_.size(); i += 4) {
    std::uint32_t a = rgba_[i + 3];
    // Opaque pixels are the same in both forms. Other conversions round, so going there and back
    // can lose detail: channel 200 at alpha 3 premultiplies to 2 and returns as 170.
    if (a == 255) continue;
    for (std::size_t c = 0; c < 3; ++c) {
      rgba_[i + c] = premultiplied ? premultiply(rgba_[i + c], a) : unpremultiply(rgba_[i + c], a);
    }
  }
}

std::uint32_t PixelBuffer::getPixel32(std::int64_t x, std::int64_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Row-major, four bytes a pixel: in a 10-wide picture, (3, 2) starts at byte (2 × 10 + 3) × 4 =
  // 92.
  std::size_t i = (static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)) * 4;
  std::uint32_t a = rgba_[i + 3], r = rgba_[i], g = rgba_[i + 1], b = rgba_[i + 2];
  if (premultiplied_) {
    r = unpremultiply(r, a);
    g = unpremultiply(g, a);
    b = unpremultiply(b, a);
  }
  return (a << 24) | (r << 16) | (g << 8) | b;
}

void PixelBuffer::writeStraight(std::size_t i, std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  if (premultiplied_) {
    r = premultiply(r, a);
    g = premultiply(g, a);
    b = premultiply(b, a);
  }
  rgba_[i] = static_cast<std::uint8_t>(r);
  rgba_[i + 1] = static_cast<std::uint8_t>(g);
  rgba_[i + 2] = static_cast<std::uint8_t>(b);
  rgba_[i + 3] = static_cast<std::uint8_t>(a);
}

void PixelBuffer::setPixel32(std::int64_t x, std::int64_t y, std::uint32_t argb, bool withAlpha) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::size_t i = (static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)) * 4;
  // Without alpha the stored alpha is kept, and the colour is rescaled by it in a premultiplied
  // buffer.
  std::uint32_t a = withAlpha ? argb >> 24 : rgba_[i + 3];
  writeStraight(i, a, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

PixelBuffer::Span PixelBuffer::clip(const PlatformRectangle& rect) const {
  auto edge = [](double value, std::uint32_t limit) {
    // NaN and values at or below 0 give 0; others are floored and capped at the limit. For x =
    // -1.5 and width 3 on a 10-wide picture, the span runs from 0 to floor(1.5) = 1.
    if (!(value > 0)) return std::uint32_t{0};
    double floored = std::floor(value);
    return floored >= limit ? limit : static_cast<std::uint32_t>(floored);
  };
  Span span{edge(rect.x, width_), edge(rect.y, height_), edge(rect.x + rect.width, width_),
            edge(rect.y + rect.height, height_)};
  // A negative width or height would put the end before the start; raising the end makes the span
  // empty instead.
  span.x1 = std::max(span.x1, span.x0);
  span.y1 = std::max(span.y1, span.y0);
  return span;
}

std::vector<std::uint8_t> PixelBuffer::getPixels(const PlatformRectangle& rect) const {
  Span s = clip(rect);
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(s.x1 - s.x0) * (s.y1 - s.y0) * 4);
  for (std::uint32_t y = s.y0; y < s.y1; ++y) {
    for (std::uint32_t x = s.x0; x < s.x1; ++x) {
      // Goes through getPixel32, so a premultiplied buffer comes out straight.
      std::uint32_t argb = getPixel32(x, y);
      out.push_back(static_cast<std::uint8_t>(argb >> 24));
      out.push_back(static_cast<std::uint8_t>(argb >> 16));
      out.push_back(static_cast<std::uint8_t>(argb >> 8));
      out.push_back(static_cast<std::uint8_t>(argb));
    }
  }
  return out;
}

void PixelBuffer::setPixels(const PlatformRectangle& rect, std::span<const std::uint8_t> argb) {
  Span s = clip(rect);
  std::size_t from = 0;
  for (std::uint32_t y = s.y0; y < s.y1; ++y) {
    for (std::uint32_t x = s.x0; x < s.x1; ++x, from += 4) {
      // Bytes are taken in span order; the first pixel without four bytes left ends the copy.
      if (from + 4 > argb.size()) return;
      std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
      writeStraight(i, argb[from], argb[from + 1], argb[from + 2], argb[from + 3]);
    }
  }
}

void PixelBuffer::fillRect(const PlatformRectangle& rect, std::uint32_t argb) {
  Span s = clip(rect);
  for (std::uint32_t y = s.y0; y < s.y1; ++y) {
    for (std::uint32_t x = s.x0; x < s.x1; ++x) {
      std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
      writeStraight(i, argb >> 24, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    }
  }
}

}  // namespace orvane::platform
