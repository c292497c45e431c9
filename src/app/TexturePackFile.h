#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "orvane/platform/PixelBuffer.h"

// A texture-pack file as the player chose it, read and checked before the
// atlas sees it: a PNG of exactly the pack's size. The file comes from
// outside, so its header must give that size before any pixel memory is
// given out for it.
class TexturePackFile {
 public:
  TexturePackFile() = delete;

  static constexpr std::int32_t kWidth = 512;
  static constexpr std::int32_t kHeight = 256;

  enum class Fault { None, Unreadable, WrongSize };
  struct Result {
    Fault fault = Fault::None;
    // The decoded pixels (straight RGBA), only without a fault.
    std::shared_ptr<orvane::platform::PixelBuffer> pixels;
  };

  static Result read(std::span<const std::uint8_t> bytes);
};
