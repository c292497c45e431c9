/*
 * Decodes "+" and percent escapes into bytes. When any byte is 0x80 or above, it then replaces
 * each byte that starts no well-formed UTF-8 sequence with the replacement character.
 */
#include "orvane/UrlEncoding.h"

namespace orvane {
namespace {

// A non-hex character counts as 0, so "%G1" decodes to byte 0x01.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Each byte that starts no valid sequence becomes one kReplacement, and the scan moves on by a
// single byte; C3 followed by 28 gives kReplacement, then "(".
void makeValidUtf8(std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  std::string fixed;
  fixed.reserve(s.size());
  while (p < end) {
    std::size_t n = UrlEncoding::utf8SequenceLength(p, end);
    if (n == 0) {
      fixed += UrlEncoding::kReplacement;
      ++p;
    } else {
      fixed.append(reinterpret_cast<const char*>(p), n);
      p += n;
    }
  }
  s = std::move(fixed);
}

}  // namespace

std::size_t UrlEncoding::utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
  // True only when byte i exists and lies in [lo, hi], so a cut sequence fails instead of reading
  // past end.
  auto in = [&](std::size_t i, unsigned lo, unsigned hi) { return p + i < end && p[i] >= lo && p[i] <= hi; };
  unsigned c = p[0];
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
  // Narrowed second-byte ranges reject overlong forms (E0, F0), surrogates (ED) and values past
  // U+10FFFF (F4).
  if (c == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (c == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (c == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (c == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  return 0;
}

std::string UrlEncoding::decode(std::string_view text) {
  // Most strings need no decoding at all: copy them in one go.
  std::size_t plain = 0;
  while (plain < text.size() && text[plain] != '%' && text[plain] != '+' &&
         static_cast<unsigned char>(text[plain]) < 0x80)
    ++plain;
  if (plain == text.size()) return std::string(text);
  std::string out(text.substr(0, plain));
  out.reserve(text.size());
  bool high = false;
  for (std::size_t i = plain; i < text.size(); ++i) {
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
  // Only a byte of 0x80 or above can be malformed, so pure ASCII output skips the repair scan.
  if (high) makeValidUtf8(out);
  return out;
}

}  // namespace orvane
