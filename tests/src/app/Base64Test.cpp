/*
 * Checks that Base64 encoding round-trips with '=' padding, and that decoding refuses text that is
 * unpadded, over-padded, padded before its end, or holds a newline or characters outside the
 * alphabet.
 */
#include "app/Base64.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64, EncodesAndDecodesWithPadding) {
  struct Case {
    std::string plain, encoded;
  } cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Base64::encode(bytesOf(c.plain)), c.encoded);
    auto decoded = Base64::decode(c.encoded);
    ASSERT_TRUE(decoded) << c.encoded;
    EXPECT_EQ(*decoded, bytesOf(c.plain));
    // decodedLength must discount padding: "Zg==" is four characters but one byte.
    EXPECT_EQ(Base64::decodedLength(c.encoded), c.plain.size());
  }
}

TEST(Base64, RefusesTextThatIsNotPaddedBase64) {
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm-v", "Zm9%", "=Zm9", "Zm=v"}) {
    EXPECT_FALSE(Base64::decode(bad).has_value()) << bad;
  }
}

}  // namespace
