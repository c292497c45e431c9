/*
 * Tests Regex over UTF-8 text. replaceAll deletes or replaces every match literally, and an empty
 * match removes nothing. Character classes and '.' consume whole multi-byte characters, and \b
 * knows only ASCII word characters. A bad pattern throws a RegexError that names the pattern, and
 * invalid UTF-8 neither matches nor changes.
 */
#include <gtest/gtest.h>

#include "orvane/Regex.h"

namespace orvane {
namespace {

TEST(Regex, ReplaceAllRemovesEveryMatchAndTakesTheReplacementLiterally) {
  EXPECT_EQ(Regex("[\\n\\r]").replaceAll("a\r\nb\nc"), "abc");
  // "$1" is not treated as a group reference; it is copied into the output as written.
  EXPECT_EQ(Regex("b").replaceAll("abcb", "$1"), "a$1c$1");
  EXPECT_EQ(Regex("^").replaceAll("ab"), "ab") << "an empty match removes nothing";
  EXPECT_EQ(Regex("x").replaceAll(std::string(1000, 'x') + "y"), "y") << "a result shorter than its subject";
  // Two matches each replaced by 600 characters give 1200 characters, so the output can grow well
  // past the subject's length.
  EXPECT_EQ(Regex("x").replaceAll("xx", std::string(600, 'z')), std::string(1200, 'z')) << "and a longer one";
}

TEST(Regex, ClassesStepOverCodePoints) {
  // "é" is two bytes; the negated class must not split it.
  EXPECT_EQ(Regex("[^a-z\u00E9]").replaceAll("aX\u00E9b\u20AC"), "a\u00E9b");
  EXPECT_TRUE(Regex("^.$").search("\xE2\x82\xAC"));
}

TEST(Regex, WordBoundariesKnowAsciiWordCharactersOnly) {
  // The two lookaheads keep a match away from the subject's start and end, so only a boundary
  // between characters counts.
  Regex boundary("(?!^)\\b(?!$)");
  EXPECT_TRUE(boundary.search("a "));
  EXPECT_TRUE(boundary.search("_;"));
  EXPECT_FALSE(boundary.search("ab"));
  EXPECT_FALSE(boundary.search("a"));
  EXPECT_FALSE(boundary.search("\xC3\xA9 ")) << "no Unicode properties";
  EXPECT_FALSE(boundary.search("a\n")) << "\"$\" matches before a final line feed";
}

TEST(Regex, BadPatternsAndBrokenSubjects) {
  try {
    Regex("[^\\]");
    FAIL() << "no error";
  } catch (const RegexError& error) {
    EXPECT_NE(std::string(error.what()).find("[^\\]"), std::string::npos) << error.what();
  }
  Regex any("a");
  EXPECT_FALSE(any.search("a\xFF"));
  EXPECT_EQ(any.replaceAll("a\xFF"), "a\xFF") << "invalid UTF-8 comes back unchanged";
}

}  // namespace
}  // namespace orvane
