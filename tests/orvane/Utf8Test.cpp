#include <gtest/gtest.h>

#include "orvane/Utf8.h"

namespace orvane {
namespace {

TEST(Utf8, CharactersOfOneToFourBytesRoundTrip) {
  const std::string text = "A\xC3\xA9\xE2\x84\xA2\xF0\x9F\x99\x82";  // A é ™ 🙂
  EXPECT_EQ(Utf8::decode(text), (std::u32string{U'A', 0xE9, 0x2122, 0x1F642}));
  EXPECT_EQ(Utf8::encode(Utf8::decode(text)), text);
  EXPECT_EQ(Utf8::encode(U'\0'), std::string(1, '\0'));
}

TEST(Utf8, BrokenInputDecodesAsReplacementCharactersByteForByte) {
  const char32_t r = Utf8::kReplacement;
  struct Case {
    std::string bytes;
    std::u32string decoded;
  };
  const Case cases[] = {
      {"a\377b", {U'a', r, U'b'}},
      {"\xE2\x82", {r, r}},                // cut short
      {"\xC0\xAF", {r, r}},                // overlong "/"
      {"\xED\xA0\x80", {r, r, r}},         // a surrogate
      {"\xF4\x90\x80\x80", {r, r, r, r}},  // past U+10FFFF
      {"\x80x", {r, U'x'}},                // a lone continuation byte
      {"\xE2\x28\xA1", {r, U'(', r}},      // a broken sequence resumes at the next byte
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8::decode(c.bytes), c.decoded);
  EXPECT_EQ(Utf8::encode(std::u32string{0x110000, 0xD800}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace orvane
