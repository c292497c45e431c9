#pragma once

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
};

}  // namespace orvane
