#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// The string decoding shared by the storage text and URL-encoded answers:
// "+" is a space, "%" and two hexadecimal digits are one byte (a character
// that is not a hexadecimal digit counts as 0; a "%" among the last two
// characters stays as it is), everything else is kept. Decoded bytes are read
// as UTF-8, and what is not well-formed UTF-8 becomes U+FFFD, so the result
// is always valid UTF-8.
class UrlEncoding {
 public:
  UrlEncoding() = delete;
  static std::string decode(std::string_view text);

  // The length of the well-formed UTF-8 sequence at p, or 0 when there is
  // none (a stray continuation byte, an overlong form, a surrogate, a code
  // point past U+10FFFF or a cut sequence).
  static std::size_t utf8SequenceLength(const unsigned char* p, const unsigned char* end);
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
};

}  // namespace orvane
