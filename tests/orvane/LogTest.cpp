#include "orvane/Log.h"

#include <gtest/gtest.h>

TEST(Log, LinesNameFileBaseNameAndLine) {
  orvane::LogCapture capture;
  orvane::Log::write("/some/where/Thing.cpp", 42, "Warning! something");
  orvane::Log::write("no position");
  EXPECT_EQ(capture.text(), "Thing.cpp:42: Warning! something\n?? no position\n");
}

TEST(Log, MacroUsesThisFile) {
  orvane::LogCapture capture;
  ORVANE_LOG("hello");
  EXPECT_EQ(capture.text().rfind("LogTest.cpp:", 0), 0u);
  EXPECT_TRUE(capture.contains(": hello\n"));
}

// Values quoted from files reach the log raw unless the log itself guards
// every message: a forged line, or bytes a terminal obeys.
TEST(Log, EveryMessageIsOneLineWithItsControlsEscaped) {
  struct Case {
    std::string message;
    std::string shown;
  };
  const Case cases[] = {
      {"collisionMode walking\nSaveReader.cpp:30: Warning! forged line",
       "collisionMode walking\\nSaveReader.cpp:30: Warning! forged line"},
      {"a\r\nb", "a\\r\\nb"},
      {"clear \x1b[2J screen", "clear \\x1b[2J screen"},
      {std::string("nul \0 here", 10), "nul \\0 here"},
      {"tab\there", "tab\\there"},
      {"bell \x07 and del \x7f", "bell \\x07 and del \\x7f"},
      // C1 control CSI, as UTF-8 and as a lone byte that is no UTF-8.
      {"c1 \xC2\x9B" "2J", "c1 \\u009b2J"},
      {"raw \x9B" "2J", "raw \\x9b2J"},
      {"cut \xE2\x82", "cut \\xe2\\x82"},
      // Legitimate text stays as it is: accents, a replacement character,
      // a backslash of a Windows path, quotes.
      {"Münster \xEF\xBF\xBD C:\\saves \"x\"", "Münster \xEF\xBF\xBD C:\\saves \"x\""},
  };
  for (const Case& c : cases) {
    orvane::LogCapture capture;
    orvane::Log::write("/src/SaveReader.cpp", 7, c.message);
    orvane::Log::write(c.message);
    EXPECT_EQ(capture.text(), "SaveReader.cpp:7: " + c.shown + "\n?? " + c.shown + "\n") << c.shown;
  }
}

TEST(Log, ToldLinesKeepTheirLineBreaksAndEscapeTheOtherControls) {
  orvane::LogCapture capture;
  orvane::Log::tell("Error: The world could not be saved.\nWhat was played is lost: \x1b[2J\r");
  EXPECT_EQ(capture.text(), "Error: The world could not be saved.\nWhat was played is lost: \\x1b[2J\\r\n");
}
