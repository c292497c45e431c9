#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Text crosses the engine's interfaces as UTF-8 (typed text, the clipboard,
// strings from files), while fonts and the text field count characters: code
// points. These two convert between the forms. Broken input never throws:
// every byte of an invalid or truncated sequence, an encoded surrogate or an
// overlong form decodes as U+FFFD, and a value that is no code point encodes
// as U+FFFD. No font has a glyph for U+FFFD, so such text is dropped where
// text is cleaned.
class Utf8 {
 public:
  Utf8() = delete;

  static constexpr char32_t kReplacement = 0xFFFD;

  static std::u32string decode(std::string_view text);
  // The code point whose encoding starts at byte `at` (less than the text's
  // size), decoded as `decode` does; `at` moves past it.
  static char32_t next(std::string_view text, std::size_t& at);
  static std::string encode(std::u32string_view text);
  static std::string encode(char32_t codePoint) { return encode(std::u32string_view(&codePoint, 1)); }
  static void append(std::string& out, char32_t codePoint);
};

}  // namespace orvane
