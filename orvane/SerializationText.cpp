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
  auto mix = [](std::uint64_t a, std::uint64_t b) {
    unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
  };
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  while (size >= 8) {
    std::uint64_t word;
    std::memcpy(&word, data, 8);
    h = mix(h ^ word, 0xBF58476D1CE4E5B9ull);
    data += 8;
    size -= 8;
  }
  std::uint64_t tail = 0;
  if (size) std::memcpy(&tail, data, size);
  return mix(h ^ tail, 0x94D049BB133111EBull);
}

}  // namespace orvane
