#pragma once

#include <array>
#include <cstdint>

namespace orvane {

// A colour of four channels, each meant to be 0..255, with the packed form
// 0xAARRGGBB. Channels are not clamped: a channel set past 255 stays there and
// shows up in `toFloatArray` as more than 1. A plain value: hold it by
// shared_ptr where several owners (the faces of a cube map) share one colour.
class Color {
 public:
  static const Color black;  // 0xFF000000
  static const Color clear;  // 0x00000000

  constexpr explicit Color(std::uint32_t hex = 0) { fromHex(hex); }

  constexpr Color& fromHex(std::uint32_t hex) {
    a_ = hex >> 24;
    r_ = (hex >> 16) & 0xFF;
    g_ = (hex >> 8) & 0xFF;
    b_ = hex & 0xFF;
    hex_ = hex;
    hexUpdated = true;
    return *this;
  }
  constexpr std::uint32_t set_hex(std::uint32_t hex) {
    fromHex(hex);
    return hex;
  }
  // The packed value last given to `fromHex` or `set_hex`; it goes stale when
  // a channel changes (see `hexUpdated`).
  constexpr std::uint32_t get_hex() const { return hex_; }

  constexpr std::uint32_t get_a() const { return a_; }
  constexpr std::uint32_t get_r() const { return r_; }
  constexpr std::uint32_t get_g() const { return g_; }
  constexpr std::uint32_t get_b() const { return b_; }
  constexpr std::uint32_t set_a(std::uint32_t value) {
    a_ = value;
    hexUpdated = false;
    return value;
  }
  constexpr std::uint32_t set_r(std::uint32_t value) {
    r_ = value;
    hexUpdated = false;
    return value;
  }
  constexpr std::uint32_t set_g(std::uint32_t value) {
    g_ = value;
    hexUpdated = false;
    return value;
  }
  constexpr std::uint32_t set_b(std::uint32_t value) {
    b_ = value;
    hexUpdated = false;
    return value;
  }

  // Red, green, blue, alpha, each channel / 255.
  std::array<double, 4> toFloatArray() const {
    return {r_ / 255.0, g_ / 255.0, b_ / 255.0, a_ / 255.0};
  }

  // Compares the four channels only, not the packed value.
  constexpr bool equals(const Color& other) const {
    return r_ == other.r_ && g_ == other.g_ && b_ == other.b_ && a_ == other.a_;
  }
  constexpr bool equals(const Color* other) const { return other != nullptr && equals(*other); }
  friend constexpr bool operator==(const Color& a, const Color& b) { return a.equals(b); }

  // 0xAARRGGBB to 0xRRGGBBAA.
  static constexpr std::uint32_t ARBGtoRGBA(std::uint32_t value) { return (value << 8) + (value >> 24); }

  // True while the packed value matches the channels: set by `fromHex` and
  // `set_hex`, cleared by every channel setter.
  bool hexUpdated = true;

 private:
  std::uint32_t a_ = 0;
  std::uint32_t r_ = 0;
  std::uint32_t g_ = 0;
  std::uint32_t b_ = 0;
  std::uint32_t hex_ = 0;
};

inline constexpr Color Color::black{0xFF000000u};
inline constexpr Color Color::clear{0x00000000u};

}  // namespace orvane
