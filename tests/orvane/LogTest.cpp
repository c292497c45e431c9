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
