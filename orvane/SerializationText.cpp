#include "orvane/SerializationText.h"

#include <charconv>
#include <cstring>

namespace orvane {

void SerializationText::encodeBase64(const std::uint8_t* data, std::size_t size, char* out) {
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    std::uint32_t group = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    out[0] = kBase64Alphabet[group >> 18];
    out[1] = kBase64Alphabet[(group >> 12) & 63];
    out[2] = kBase64Alphabet[(group >> 6) & 63];
    out[3] = kBase64Alphabet[group & 63];
    out += 4;
  }
  std::size_t left = size - i;
  if (left == 1) {
    out[0] = kBase64Alphabet[data[i] >> 2];
    out[1] = kBase64Alphabet[(data[i] & 3) << 4];
  } else if (left == 2) {
    std::uint32_t group = (std::uint32_t{data[i]} << 8) | data[i + 1];
    out[0] = kBase64Alphabet[group >> 10];
    out[1] = kBase64Alphabet[(group >> 4) & 63];
    out[2] = kBase64Alphabet[(group & 15) << 2];
  }
}

char* SerializationText::formatFloat(double d, char* out) {
  // The precision form of to_chars is specified as printf's "%.15g" in the C
  // locale, without printf's locale lookup and format parsing.
  return std::to_chars(out, out + 32, d, std::chars_format::general, 15).ptr;
}

std::uint64_t SerializationText::hashBytes(const char* data, std::size_t size) {
  // Multiply-fold mixing over 8-byte words; short strings (most keys) are
  // read with two overlapping loads instead of a byte loop.
  auto mix = [](std::uint64_t a, std::uint64_t b) {
    unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
  };
  auto load64 = [](const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
  };
  auto load32 = [](const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return std::uint64_t{word};
  };
  constexpr std::uint64_t k0 = 0xA0761D6478BD642Full, k1 = 0xE7037ED1A0B428DBull, k2 = 0x8EBC6AF09C88C6E3ull;
  std::uint64_t h = k0 ^ size;
  std::uint64_t a = 0, b = 0;
  if (size <= 8) {
    if (size >= 4) {
      a = load32(data);
      b = load32(data + size - 4);
    } else if (size > 0) {
      a = (std::uint64_t{static_cast<unsigned char>(data[0])} << 16) |
          (std::uint64_t{static_cast<unsigned char>(data[size / 2])} << 8) | static_cast<unsigned char>(data[size - 1]);
    }
  } else if (size <= 16) {
    a = load64(data);
    b = load64(data + size - 8);
  } else {
    const char* p = data;
    for (std::size_t left = size; left > 16; left -= 16, p += 16) h = mix(load64(p) ^ k1, load64(p + 8) ^ h);
    // The last 16 bytes, overlapping what the loop took.
    a = load64(data + size - 16);
    b = load64(data + size - 8);
  }
  return mix(k1 ^ size, mix(a ^ k2, b ^ h));
}

}  // namespace orvane
