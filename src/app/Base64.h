#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Standard Base64 (RFC 4648 alphabet, "=" padding), as the settings keep a
// texture pack's pixels.
class Base64 {
 public:
  Base64() = delete;

  static std::string encode(std::span<const std::uint8_t> bytes);
  // Null for text that is not canonical padded Base64 (a length that is not a
  // multiple of four, a character outside the alphabet, padding anywhere but
  // at the end).
  static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
  // The decoded length of well-formed text, from its length and padding
  // alone; lets a caller refuse text of the wrong size before decoding it.
  static std::size_t decodedLength(std::string_view text);
};
