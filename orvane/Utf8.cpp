/*
 * Converts between UTF-8 bytes and code points. next decodes one sequence and advances the index;
 * decode repeats it over a text. append encodes one code point; encode repeats it over a text.
 * Malformed input in either direction becomes kReplacement rather than failing.
 */
#include "orvane/Utf8.h"

#include <cstdint>

namespace orvane {
namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// Needs at < text.size(). An invalid sequence consumes only its lead byte, so decoding resumes at
// the next byte.
char32_t Utf8::next(std::string_view text, std::size_t& at) {
  auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, least = 0x10000;
  }
  // A lead byte from 0x80 to 0xBF, or of 0xF8 and above, leaves length 0 and is invalid.
  bool valid = length > 0 && at + length <= text.size();
  for (std::size_t k = 1; valid && k < length; ++k) {
    auto byte = static_cast<unsigned char>(text[at + k]);
    if (!continuation(byte)) valid = false;
    value = (value << 6) | (byte & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below least 0x80), values past U+10FFFF and
  // surrogates.
  if (valid && (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) valid = false;
  if (!valid) {
    ++at;
    return kReplacement;
  }
  at += length;
  return value;
}

std::u32string Utf8::decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) out.push_back(next(text, at));
  return out;
}

void Utf8::append(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    // For example, U+1F600 gives F0 9F 98 80.
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Utf8::encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) append(out, c);
  return out;
}

}  // namespace orvane
