#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "orvane/platform/PixelBuffer.h"

namespace orvane::platform {

// A PNG that cannot be read or written; the message is libpng's.
class PngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// PNG decoding and encoding over libpng's simplified API. PNG files can come
// from outside (texture packs), so the size is read and checked before any
// pixel memory is given out.
class Png {
 public:
  Png() = delete;

  struct Size {
    std::uint32_t width;
    std::uint32_t height;
  };

  // Refuses pictures larger than this (64 megapixels, 256 MB decoded).
  static constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;

  // The size from the header, without decoding the pixels; nullopt when the
  // bytes are not a readable PNG.
  static std::optional<Size> readSize(std::span<const std::uint8_t> bytes);
  // Straight RGBA8, row 0 at the top of the picture. Throws PngError for
  // unreadable data and for pictures over `maxPixels`.
  static std::shared_ptr<PixelBuffer> decode(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels = kMaxPixels);
  // The picture as PNG bytes (straight RGBA8; a premultiplied buffer is
  // converted on the way). `bottomUp` writes the rows in reverse order, for
  // pixels read back from GL, which come bottom row first.
  static std::vector<std::uint8_t> encode(const PixelBuffer& pixels, bool bottomUp = false);
};

}  // namespace orvane::platform
