#include "orvane/UrlEncoding.h"

#include <cstdint>

namespace orvane {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// The length of the well-formed UTF-8 sequence at p, or 0 (overlong forms,
// surrogates and code points past U+10FFFF are not well-formed).
std::size_t sequenceLength(const unsigned char* p, const unsigned char* end) {
  unsigned char b = p[0];
  if (b < 0x80) return 1;
  std::size_t n;
  std::uint32_t lowest;
  std::uint32_t code;
  if ((b & 0xE0) == 0xC0) {
    n = 2, lowest = 0x80, code = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3, lowest = 0x800, code = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4, lowest = 0x10000, code = b & 0x07;
  } else {
    return 0;
  }
  if (static_cast<std::size_t>(end - p) < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (p[i] & 0x3F);
  }
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

void makeValidUtf8(std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  std::string fixed;
  fixed.reserve(s.size());
  while (p < end) {
    std::size_t n = sequenceLength(p, end);
    if (n == 0) {
      fixed += "\xEF\xBF\xBD";
      ++p;
    } else {
      fixed.append(reinterpret_cast<const char*>(p), n);
      p += n;
    }
  }
  s = std::move(fixed);
}

}  // namespace

std::string UrlEncoding::decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool high = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      c = ' ';
    } else if (c == '%' && text.size() - i >= 3) {
      c = static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    }
    high |= static_cast<unsigned char>(c) >= 0x80;
    out += c;
  }
  if (high) makeValidUtf8(out);
  return out;
}

}  // namespace orvane
