#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "orvane/platform/PlatformRectangle.h"

namespace orvane::platform {

// An RGBA picture in memory: four 8-bit channels a pixel, rows one after the
// other, row 0 first. It knows whether its colour is stored premultiplied by
// alpha and converts between the two forms.
//
// The pixel operations speak straight colour (0xAARRGGBB, or bytes in the
// order alpha, red, green, blue) whatever the stored form: writes into a
// premultiplied buffer scale by alpha, reads scale back. Positions outside the
// picture are ignored (reads answer 0).
class PixelBuffer {
 public:
  // Transparent black.
  PixelBuffer(std::uint32_t width, std::uint32_t height, bool premultiplied = false);
  // Takes `rgba` as it is; it must hold width × height × 4 bytes.
  PixelBuffer(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba, bool premultiplied);

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  bool premultiplied() const { return premultiplied_; }
  // Converts the stored pixels when the form differs.
  void setPremultiplied(bool premultiplied);

  std::vector<std::uint8_t>& rgba() { return rgba_; }
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }

  // 0xAARRGGBB, straight.
  std::uint32_t getPixel32(std::int64_t x, std::int64_t y) const;
  // Without alpha only red, green and blue change; the pixel keeps its alpha.
  void setPixel32(std::int64_t x, std::int64_t y, std::uint32_t argb, bool withAlpha = true);
  // The pixels of the rectangle clipped to the picture, rows top to bottom:
  // 4 bytes a pixel, alpha, red, green, blue.
  std::vector<std::uint8_t> getPixels(const PlatformRectangle& rect) const;
  // The same layout, written into the rectangle clipped to the picture;
  // missing bytes leave their pixels alone.
  void setPixels(const PlatformRectangle& rect, std::span<const std::uint8_t> argb);
  void fillRect(const PlatformRectangle& rect, std::uint32_t argb);

  // Channel conversions, rounded to nearest. Un-premultiplying a fully
  // transparent pixel leaves it as it is (there is nothing to divide by).
  static std::uint8_t premultiply(std::uint32_t channel, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
  }
  static std::uint8_t unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    if (alpha == 0 || alpha == 255) return static_cast<std::uint8_t>(channel);
    std::uint32_t value = (channel * 255 + alpha / 2) / alpha;
    return static_cast<std::uint8_t>(value > 255 ? 255 : value);
  }

 private:
  struct Span {
    std::uint32_t x0, y0, x1, y1;
  };
  Span clip(const PlatformRectangle& rect) const;
  void writeStraight(std::size_t offset, std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b);

  std::uint32_t width_;
  std::uint32_t height_;
  std::vector<std::uint8_t> rgba_;
  bool premultiplied_;
};

}  // namespace orvane::platform
