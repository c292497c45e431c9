#include "orvane/UrlEncoding.h"

#include <gtest/gtest.h>

#include <string>

#include "orvane/Unserializer.h"

namespace {

using orvane::UrlEncoding;

// Web answers and the storage text decode strings by one rule; the two
// decoders must never drift apart.
TEST(UrlEncoding, DecodesLikeTheStorageReader) {
  const std::string cases[] = {
      "plain", "a+b", "c%20d", "%C3%A9t%C3%A9", "%c3%a9", "%FFa", "%C3", "%ED%A0%80", "%F4%90%80%80", "%E2%9B",
      "%G1",   "50%", "5%2",  "%%%",           "%2",     "+%2B+", "",
  };
  for (const std::string& encoded : cases) {
    std::string item = "y" + std::to_string(encoded.size()) + ":" + encoded;
    EXPECT_EQ(UrlEncoding::decode(encoded), orvane::Unserializer::read(item).asString()) << encoded;
  }
  EXPECT_EQ(UrlEncoding::decode("a+b%20c%2Bd"), "a b c+d");
  EXPECT_EQ(UrlEncoding::decode("%ED%A0%80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
