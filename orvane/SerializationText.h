#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvane {

// The character-level pieces of the serialization text that the writer and
// the reader share: which string bytes go unescaped, the byte-array alphabet,
// the float form and the string hash.
class SerializationText {
 public:
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  // The byte-array alphabet: Base64 with "%" and ":" for 62 and 63, so that
  // the text stays free of "+", "/" and "=".
  static constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";

  // String bytes written as they are: ASCII letters, digits and ! ' ( ) * - . _
  static constexpr std::array<bool, 256> kKeptInStrings = [] {
    std::array<bool, 256> kept{};
    for (int c = 'A'; c <= 'Z'; ++c) kept[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) kept[c] = true;
    for (int c = '0'; c <= '9'; ++c) kept[c] = true;
    for (char c : {'!', '\'', '(', ')', '*', '-', '.', '_'}) kept[static_cast<unsigned char>(c)] = true;
    return kept;
  }();

  // The value of each byte-array character, -1 for characters outside the
  // alphabet.
  static constexpr std::array<std::int8_t, 256> kBase64Values = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<std::int8_t>(i);
    return values;
  }();

  // Characters of the encoded form of n bytes: ceil(n * 8 / 6), no fill.
  static constexpr std::size_t base64Length(std::size_t n) { return (n / 3) * 4 + (n % 3 == 0 ? 0 : n % 3 + 1); }
  // Writes base64Length(size) characters to out.
  static void encodeBase64(const std::uint8_t* data, std::size_t size, char* out);

  // d in the printf "%.15g" form into out (at least 32 characters); returns
  // the end of the written text.
  static char* formatFloat(double d, char* out);

  static std::uint64_t hashBytes(const char* data, std::size_t size);
};

}  // namespace orvane
